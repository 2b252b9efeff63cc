/*
 * Pins the exact text of the commands for sway and the reading of its JSON answers, without a sway
 * running. Commands address one window by its container ID, chain() joins two of them with "; ",
 * and firstError() turns a reply into one message or nothing.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/linux/wayland/sway/SwayCommands.h"

namespace velvane::testing {
namespace {

TEST(SwayCommandsTest, EachCommandNamesItsWindowByContainerId) {
    EXPECT_EQ(SwayCommands::hide(42), "[con_id=42] move scratchpad");
    EXPECT_EQ(SwayCommands::focus(7), "[con_id=7] focus");
    EXPECT_EQ(SwayCommands::chain(SwayCommands::restore(7, {true, ""}), SwayCommands::focus(7)),
              "[con_id=7] scratchpad show; [con_id=7] focus");
}

TEST(SwayCommandsTest, AWindowIsShownWhereItWas) {
    struct Case {
        SwayPlace place;
        const char* command;
    };
    // Commas keep all steps under the one [con_id=42]. A workspace name may hold commas and
    // semicolons, since it is quoted, but one that itself holds a quote is left out: say "hi"
    // gives the same command as an empty name.
    const Case cases[] = {
        {{false, ""}, "[con_id=42] scratchpad show, floating disable"},
        {{true, ""}, "[con_id=42] scratchpad show"},
        {{false, "1"},
         "[con_id=42] scratchpad show, floating disable, move container to workspace \"1\""},
        {{true, "2: web, mail; chat"},
         "[con_id=42] scratchpad show, move container to workspace \"2: web, mail; chat\""},
        {{false, "say \"hi\""}, "[con_id=42] scratchpad show, floating disable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwayCommands::restore(42, c.place), c.command) << c.place.workspace;
    }
}

TEST(SwayCommandsTest, TheFirstFailureOfAnAnswerIsItsError) {
    struct Case {
        const char* reply;
        std::optional<std::string> error;
    };
    // Only a real true counts as success: "yes", a bare 7 and a failure without a text all get the
    // general message. An empty list has no failure, while a reply that is no list, or is cut
    // short, gets a message of its own.
    const Case cases[] = {
        {R"([{"success":true}])", std::nullopt},
        {R"([{"success":true},{"success":true}])", std::nullopt},
        {R"([])", std::nullopt},
        {R"([{"success":false,"parse_error":false,"error":"No matching node."}])",
         "No matching node."},
        {R"([{"success":true},{"success":false,"error":"Scratchpad is empty"},)"
         R"({"success":false,"error":"second"}])",
         "Scratchpad is empty"},
        {R"([{"success":false}])", "la orden falló"},
        {R"([{"success":"yes"}])", "la orden falló"},
        {R"([7])", "la orden falló"},
        {R"({"success":true})", "la respuesta de sway no es una lista de resultados"},
        {R"([{"success":tr)", "la respuesta de sway no es una lista de resultados"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwayCommands::firstError(c.reply), c.error) << c.reply;
    }
}

}  // namespace
}  // namespace velvane::testing
