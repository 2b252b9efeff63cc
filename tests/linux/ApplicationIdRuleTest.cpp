// The one rule that names a window's application on every window system, over window
// properties and installed desktop entries.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/xdg/ApplicationIdResolver.h"
#include "platform/linux/xdg/DesktopEntrySnapshot.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

struct RuleCase {
    std::string name;
    // Desktop-file ID and the lines of its [Desktop Entry] group after Type=Application, in the
    // order of the scan.
    std::vector<std::pair<std::string, std::string>> entries;
    WindowClassHints window;
    std::set<std::string> privateApplications;
    std::string expectedID;
};

WindowClassHints x11(std::string instance, std::string className) {
    return {WindowClass{std::move(instance), std::move(className)}, 10, std::nullopt};
}

// KWin gives an XWayland window's class lower-cased.
WindowClassHints kwin(std::string instance, std::string lowerCasedClass) {
    WindowClassHints hints = x11(std::move(instance), std::move(lowerCasedClass));
    hints.classLowerCased = true;
    return hints;
}

// GNOME's window tracker takes the window for an application of its own choosing.
WindowClassHints gnome(std::string instance, std::string className, std::string trackerID) {
    WindowClassHints hints = x11(std::move(instance), std::move(className));
    hints.windowSystemApplicationID = std::move(trackerID);
    return hints;
}

const std::pair<std::string, std::string> kDebianXterm{"debian-xterm",
                                                       "Name=XTerm\nStartupWMClass=XTerm\n"};
const std::pair<std::string, std::string> kVelXTerm{
    "VelXTerm", "Name=Private terminal\nStartupWMClass=VelXTerm\n"};

class ApplicationIdRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ApplicationIdRuleTest, NamesTheApplication) {
    std::vector<DesktopEntryFile> files;
    for (const auto& [id, body] : GetParam().entries) {
        const auto entry = DesktopEntry::parse("[Desktop Entry]\nType=Application\n" + body);
        ASSERT_TRUE(entry.has_value()) << id;
        files.push_back({id, "/usr/share/applications/" + id + ".desktop", *entry});
    }
    const DesktopEntrySnapshot index(std::move(files));
    const ApplicationIdResolver resolver(index, DesktopEntryLocale{}, {},
                                         GetParam().privateApplications);
    const auto identity = resolver.resolve(GetParam().window);
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(identity->id, GetParam().expectedID);
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplicationIdRuleTest,
                         ::testing::Values(
                             // xterm -class VelXTerm: WM_CLASS ("xterm", "VelXTerm").
                             RuleCase{"AnExactClassMatchBeatsTheInstanceOnX11",
                                      {kDebianXterm, kVelXTerm},
                                      x11("xterm", "VelXTerm"),
                                      {},
                                      "VelXTerm"},
                             RuleCase{"AClassMatchWithoutCaseBeatsAnInstanceMatchOnKWin",
                                      {kDebianXterm, kVelXTerm},
                                      kwin("xterm", "velxterm"),
                                      {},
                                      "VelXTerm"},
                             RuleCase{"AStartupWMClassMatchBeatsTheShellsTracker",
                                      {kDebianXterm, kVelXTerm},
                                      gnome("xterm", "VelXTerm", "debian-xterm"),
                                      {},
                                      "VelXTerm"},
                             RuleCase{"ThePlainXtermIsXTermEverywhere",
                                      {kDebianXterm, kVelXTerm},
                                      x11("xterm", "XTerm"),
                                      {"VelXTerm"},
                                      "debian-xterm"},
                             RuleCase{"ThePlainXtermOnKWin",
                                      {kDebianXterm, kVelXTerm},
                                      kwin("xterm", "xterm"),
                                      {"VelXTerm"},
                                      "debian-xterm"},
                             RuleCase{"AnExactInstanceMatchBeatsAClassMatchWithoutCase",
                                      {{"by-class", "StartupWMClass=SHARED\n"},
                                       {"by-instance", "StartupWMClass=shared\n"}},
                                      x11("shared", "Shared"),
                                      {},
                                      "by-instance"},
                             RuleCase{"WithoutAnExactMatchCaseIsIgnored",
                                      {kDebianXterm},
                                      x11("xterm", "xterm"),
                                      {},
                                      "debian-xterm"},
                             RuleCase{"ATieGoesToThePrivateApplication",
                                      {{"org.example.Public", "StartupWMClass=Tool\n"},
                                       {"org.example.Private", "StartupWMClass=Tool\n"}},
                                      x11("tool", "Tool"),
                                      {"org.example.Private"},
                                      "org.example.Private"},
                             RuleCase{"WithoutAPrivateOneATieGoesToTheFirstEntry",
                                      {{"org.example.Public", "StartupWMClass=Tool\n"},
                                       {"org.example.Other", "StartupWMClass=Tool\n"}},
                                      x11("tool", "Tool"),
                                      {"org.example.Elsewhere"},
                                      "org.example.Public"},
                             RuleCase{"APrivateEntryDoesNotBeatABetterMatch",
                                      {{"org.example.Exact", "StartupWMClass=Tool\n"},
                                       {"org.example.Private", "StartupWMClass=TOOL\n"}},
                                      x11("tool", "Tool"),
                                      {"org.example.Private"},
                                      "org.example.Exact"},
                             RuleCase{"AnEntryNamedAfterTheClassBeatsAnInstanceMatchWithoutCase",
                                      {kDebianXterm, {"privx", "Name=Private X\n"}},
                                      kwin("xterm", "privx"),
                                      {},
                                      "privx"},
                             RuleCase{"TheClassBeatsTheInstance",
                                      {{"chromium", "StartupWMClass=Chromium\n"},
                                       {"chromium-webapp", "StartupWMClass=crx_abc\n"}},
                                      x11("crx_abc", "Chromium"),
                                      {},
                                      "chromium"},
                             RuleCase{"APrivateWebApplicationIsNotTakenForItsBrowser",
                                      {{"chromium", "StartupWMClass=Chromium\n"},
                                       {"chromium-webapp", "StartupWMClass=crx_abc\n"}},
                                      x11("crx_abc", "Chromium"),
                                      {"chromium-webapp"},
                                      "chromium-webapp"},
                             RuleCase{"TheTrackerNamesWhatNoStartupWMClassMatches",
                                      {{"org.example.Notes", "Name=Notes\n"}},
                                      gnome("notes-bin", "NotesBin", "org.example.Notes"),
                                      {},
                                      "org.example.Notes"},
                             RuleCase{"ATrackerIdWithoutAnEntryCountsForNothing",
                                      {kDebianXterm},
                                      gnome("xterm", "XTerm", "window:3"),
                                      {},
                                      "debian-xterm"},
                             RuleCase{"WithNothingToMatchTheClassNamesIt",
                                      {kDebianXterm},
                                      x11("mytool", "MyTool"),
                                      {},
                                      "MyTool"}),
                         testing::CaseName());

}  // namespace
}  // namespace velvane
