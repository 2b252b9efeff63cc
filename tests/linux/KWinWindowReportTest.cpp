/*
 * Checks how the JSON that the KWin script sends becomes a list of windows, in two steps. A table
 * of texts goes through KWinWindowReport::fromJson and is compared with whole reports, where
 * std::nullopt means that the text is refused. A second test feeds hand-made reports to
 * KWinWindowList::update, one after another, and looks at the handles, classes and active window
 * that result.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/linux/wayland/kwin/KWinWindowList.h"
#include "platform/linux/wayland/kwin/KWinWindowReport.h"
#include "tests/support/CaseName.h"

namespace velvane::testing {
namespace {

struct ReportCase {
    std::string name;
    std::string json;
    std::optional<KWinWindowReport> expected;
};

// Leaves the other fields at their defaults, so a case that expects this window says that its
// faulty fields were read as if they had been absent.
KWinReportedWindow reported(std::string id) {
    KWinReportedWindow window;
    window.id = std::move(id);
    return window;
}

// Must match the JSON of the EveryField case field by field; desktopFileName stays unset here and
// is an empty string there.
KWinReportedWindow fullXWaylandWindow() {
    KWinReportedWindow window = reported("{x}");
    window.x11 = true;
    window.resourceClass = "privx";
    window.resourceName = "xterm";
    window.processID = 42;
    window.minimized = true;
    window.normal = false;
    window.transientFor = "{p}";
    window.caption = "Notes";
    return window;
}

class KWinWindowReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(KWinWindowReportTest, ReadsTheScriptsReport) {
    EXPECT_EQ(KWinWindowReport::fromJson(GetParam().json), GetParam().expected);
}

// A field of the wrong type falls back to its default: a pid of "42" in quotes, or -5, leaves the
// window as reported("{w}"). A missing window list, or a window without an id, refuses the whole
// report instead.
INSTANTIATE_TEST_SUITE_P(
    Reports, KWinWindowReportTest,
    ::testing::Values(ReportCase{"Empty", R"({"windows":[],"active":""})", KWinWindowReport{}},
                      ReportCase{"EveryField",
                                 R"({"windows":[{"id":"{x}","x11":true,"resourceClass":"privx",
                      "resourceName":"xterm","desktopFileName":"","pid":42,"minimized":true,
                      "normal":false,"transientFor":"{p}","caption":"Notes"}],"active":"{x}"})",
                                 KWinWindowReport{{fullXWaylandWindow()}, "{x}"}},
                      ReportCase{"WrongTypesCountAsAbsent",
                                 R"({"windows":[{"id":"{w}","pid":"42","minimized":1,"caption":7}],
                      "active":3})",
                                 KWinWindowReport{{reported("{w}")}, ""}},
                      ReportCase{"NegativeProcess", R"({"windows":[{"id":"{w}","pid":-5}]})",
                                 KWinWindowReport{{reported("{w}")}, ""}},
                      ReportCase{"NotJson", "{windows:", std::nullopt},
                      ReportCase{"NotAnObject", "[1,2]", std::nullopt},
                      ReportCase{"NoWindowList", R"({"active":"{w}"})", std::nullopt},
                      ReportCase{"WindowWithoutId", R"({"windows":[{"caption":"x"}]})",
                                 std::nullopt},
                      ReportCase{"WindowNotAnObject", R"({"windows":["{w}"]})", std::nullopt}),
    testing::CaseName());

TEST(KWinWindowListTest, NamesWindowsByStableHandlesAndReadsTheirClasses) {
    KWinReportedWindow native = reported("{n}");
    native.resourceClass = "org.example.Chat";
    native.resourceName = "chat";
    native.desktopFileName = "org.example.Chat";
    KWinReportedWindow dialog = fullXWaylandWindow();
    dialog.transientFor = "{n}";
    KWinWindowList list;
    list.update({{native, dialog}, "{x}"});

    ASSERT_EQ(list.windows().size(), 2u);
    const CompositorWindow first = list.windows()[0];
    const CompositorWindow second = list.windows()[1];
    EXPECT_EQ(first.applicationID, std::optional<std::string>("org.example.Chat"));
    // The native window's resourceName, "chat", does not show up in its class; the XWayland
    // window's class is its resourceName followed by its resourceClass.
    EXPECT_EQ(first.hints.windowClass, (WindowClass{"org.example.Chat", "org.example.Chat"}));
    EXPECT_EQ(second.applicationID, std::nullopt);
    EXPECT_EQ(second.hints.windowClass, (WindowClass{"xterm", "privx"}));
    EXPECT_FALSE(first.hints.classLowerCased);
    EXPECT_TRUE(second.hints.classLowerCased) << "KWin lower-cases an XWayland window's class";
    EXPECT_EQ(second.transientFor, first.id);
    EXPECT_EQ(list.active(), second.id);

    // The native window goes, comes back as a new window, and the dialog keeps its handle.
    list.update({{dialog}, "{gone}"});
    // The report calls "{gone}" active but does not list it, so no window counts as active.
    EXPECT_EQ(list.active(), std::nullopt);
    EXPECT_EQ(list.internalIdOf(first.id), std::nullopt);
    // A handle outlives its window: "{n}" still yields the old number, although the number no
    // longer leads back to an id.
    EXPECT_EQ(list.handleOf("{n}"), first.id);
    list.update({{reported("{n2}"), dialog}, ""});
    EXPECT_EQ(list.windows()[1].id, second.id);
    EXPECT_NE(list.windows()[0].id, first.id);
    EXPECT_EQ(list.windows()[0].hints.windowClass, std::nullopt);
    EXPECT_EQ(list.internalIdOf(second.id), std::optional<std::string>("{x}"));
}

}  // namespace
}  // namespace velvane::testing
