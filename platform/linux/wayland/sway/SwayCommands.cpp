/*
 * Builds the command texts for one window and reads sway's reply to them. Nothing is sent from
 * here: the functions only turn values into strings, and firstError turns the JSON reply into one
 * message or none.
 */
#include "platform/linux/wayland/sway/SwayCommands.h"

#include <nlohmann/json.hpp>

namespace velvane::SwayCommands {

namespace {

// Limits a command to one container: window 7 gives "[con_id=7] ". Commands joined by a comma
// share these criteria, which is why restore() writes them once.
std::string criteria(std::uint64_t window) {
    return "[con_id=" + std::to_string(window) + "] ";
}

}  // namespace

std::string hide(std::uint64_t window) {
    return criteria(window) + "move scratchpad";
}

std::string restore(std::uint64_t window, const SwayPlace& place) {
    std::string command = criteria(window) + "scratchpad show";
    if (!place.floating) {
        command += ", floating disable";
    }
    if (!place.workspace.empty() && place.workspace.find('"') == std::string::npos) {
        command += ", move container to workspace \"" + place.workspace + "\"";
    }
    return command;
}

std::string focus(std::uint64_t window) {
    return criteria(window) + "focus";
}

std::string chain(std::string_view first, std::string_view second) {
    // A semicolon ends the reach of the criteria, so each part has to bring its own.
    return std::string(first) + "; " + std::string(second);
}

std::optional<std::string> firstError(std::string_view reply) {
    const auto answers = nlohmann::json::parse(reply, nullptr, false);
    // Text that is not JSON parses to a discarded value, which is no array either.
    if (!answers.is_array()) {
        return "la respuesta de sway no es una lista de resultados";
    }
    for (const auto& answer : answers) {
        const auto success = answer.is_object() ? answer.find("success") : answer.end();
        // Only an explicit true counts as success; a missing or non-boolean "success" is an error.
        if (answer.is_object() && success != answer.end() && success->is_boolean() &&
            success->get<bool>()) {
            continue;
        }
        const auto error = answer.is_object() ? answer.find("error") : answer.end();
        return error != answer.end() && error->is_string() ? error->get<std::string>()
                                                           : "la orden falló";
    }
    return std::nullopt;
}

}  // namespace velvane::SwayCommands
