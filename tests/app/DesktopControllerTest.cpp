#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/desktop/DesktopController.h"
#include "tests/support/CaseName.h"
#include "tests/support/ProcessResultPrinter.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingProcessRunner.h"

namespace velvane {
namespace {

using CommandLine = testing::RecordingProcessRunner::CommandLine;
using Calls = std::vector<CommandLine>;

const CommandLine xfceQuery{"/usr/bin/xfconf-query", "-c", "xfce4-desktop", "-p",
                            "/desktop-icons/style"};
const CommandLine mateQuery{"/usr/bin/gsettings", "get", "org.mate.background",
                            "show-desktop-icons"};
const CommandLine cinnamonQuery{"/usr/bin/gsettings", "get", "org.nemo.desktop", "desktop-layout"};

CommandLine xfceSet(const std::string& value) {
    return {"/usr/bin/xfconf-query",
            "-c",
            "xfce4-desktop",
            "-p",
            "/desktop-icons/style",
            "-n",
            "-t",
            "int",
            "-s",
            value};
}
const CommandLine xfceReset{"/usr/bin/xfconf-query", "-c", "xfce4-desktop", "-p",
                            "/desktop-icons/style",  "-r"};
CommandLine mateSet(const std::string& value) {
    return {"/usr/bin/gsettings", "set", "org.mate.background", "show-desktop-icons", value};
}
CommandLine cinnamonSet(const std::string& value) {
    return {"/usr/bin/gsettings", "set", "org.nemo.desktop", "desktop-layout", value};
}
const CommandLine cinnamonReset{"/usr/bin/gsettings", "reset", "org.nemo.desktop",
                                "desktop-layout"};

Calls concatenated(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class DesktopControllerTest : public ::testing::Test {
  protected:
    DesktopContext contextFor(DesktopEnvironment desktop) {
        return {runner, desktop, state, "/nonexistent/Desktop"};
    }

    testing::RecordingProcessRunner runner;
    testing::InMemoryDefaultsDatabase state;
};

struct ReadingCase {
    std::string name;
    DesktopEnvironment desktop;
    ProcessResult queryResult;
    bool hidden;
};

ProcessResult printed(std::string output, int exitStatus = 0) {
    return {.launched = true, .exitStatus = exitStatus, .standardOutput = std::move(output)};
}

class DesktopControllerReadingTest : public DesktopControllerTest,
                                     public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(DesktopControllerReadingTest, HiddenExactlyWhenTheTrimmedOutputIsTheHiddenValue) {
    const ReadingCase& reading = GetParam();
    const CommandLine& query = reading.desktop == DesktopEnvironment::xfce   ? xfceQuery
                               : reading.desktop == DesktopEnvironment::mate ? mateQuery
                                                                             : cinnamonQuery;
    runner.answer(query, reading.queryResult);
    EXPECT_EQ(DesktopController::iconsHidden(contextFor(reading.desktop)), reading.hidden);
    EXPECT_EQ(runner.calls(), Calls{query});
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, DesktopControllerReadingTest,
    ::testing::Values(
        ReadingCase{"XfceZeroAndLineBreak", DesktopEnvironment::xfce, printed("0\n"), true},
        ReadingCase{"XfceZeroInWhiteSpace", DesktopEnvironment::xfce, printed(" \t0\r\n"), true},
        ReadingCase{"XfceZeroWithFailingExit", DesktopEnvironment::xfce, printed("0\n", 1), true},
        ReadingCase{"XfceOne", DesktopEnvironment::xfce, printed("1"), false},
        ReadingCase{"XfceFiles", DesktopEnvironment::xfce, printed("2\n"), false},
        ReadingCase{"XfceUnset", DesktopEnvironment::xfce, printed("", 1), false},
        ReadingCase{"XfceDoubleZero", DesktopEnvironment::xfce, printed("00"), false},
        ReadingCase{"XfceZeroAmongText", DesktopEnvironment::xfce, printed("0 icons"), false},
        ReadingCase{"XfceNotUtf8", DesktopEnvironment::xfce, printed("0\n\xff"), false},
        ReadingCase{"XfceCutUtf8", DesktopEnvironment::xfce, printed("0\xc3"), false},
        ReadingCase{"XfceNotLaunched", DesktopEnvironment::xfce,
                    ProcessResult{.launched = false, .standardOutput = "0"}, false},
        ReadingCase{"XfceTimedOut", DesktopEnvironment::xfce,
                    ProcessResult{.launched = true, .timedOut = true, .standardOutput = "0"},
                    false},
        ReadingCase{"MateFalse", DesktopEnvironment::mate, printed("false\n"), true},
        ReadingCase{"MateTrue", DesktopEnvironment::mate, printed("true\n"), false},
        ReadingCase{"MateNoSchema", DesktopEnvironment::mate, printed("", 1), false},
        ReadingCase{"MateCapitalised", DesktopEnvironment::mate, printed("False"), false},
        ReadingCase{"CinnamonNoMonitor", DesktopEnvironment::cinnamon, printed("'false::false'\n"),
                    true},
        ReadingCase{"CinnamonPrimaryMonitor", DesktopEnvironment::cinnamon,
                    printed("'true::false'\n"), false},
        ReadingCase{"CinnamonUnquoted", DesktopEnvironment::cinnamon, printed("false::false"),
                    false}),
    testing::CaseName());

struct SwitchingCase {
    std::string name;
    DesktopEnvironment desktop;
    // What the setting prints before hiding and while the icons are hidden.
    std::string shownOutput;
    std::string hiddenOutput;
    Calls hideCalls;
    Calls showCalls;
};

class DesktopControllerSwitchingTest : public DesktopControllerTest,
                                       public ::testing::WithParamInterface<SwitchingCase> {
  protected:
    const CommandLine& query() const {
        switch (GetParam().desktop) {
            case DesktopEnvironment::xfce:
                return xfceQuery;
            case DesktopEnvironment::mate:
                return mateQuery;
            default:
                return cinnamonQuery;
        }
    }
};

TEST_P(DesktopControllerSwitchingTest, HidingWritesTheHiddenValue) {
    const SwitchingCase& switching = GetParam();
    runner.answer(query(), switching.shownOutput);
    DesktopController::setIconsHidden(true, contextFor(switching.desktop));
    EXPECT_EQ(runner.calls(), switching.hideCalls);
}

TEST_P(DesktopControllerSwitchingTest, HidingTwiceThenShowingPutsBackTheOriginalValue) {
    const SwitchingCase& switching = GetParam();
    const DesktopContext context = contextFor(switching.desktop);
    runner.answer(query(), switching.shownOutput);
    DesktopController::setIconsHidden(true, context);
    runner.answer(query(), switching.hiddenOutput);
    DesktopController::setIconsHidden(true, context);
    DesktopController::setIconsHidden(false, context);
    EXPECT_EQ(runner.calls(),
              concatenated({switching.hideCalls, switching.hideCalls, switching.showCalls}));
}

TEST_P(DesktopControllerSwitchingTest, ShowingWritesEvenWhenTheIconsAreShown) {
    const SwitchingCase& switching = GetParam();
    const DesktopContext context = contextFor(switching.desktop);
    runner.answer(query(), switching.shownOutput);
    DesktopController::setIconsHidden(true, context);
    runner.clearCalls();
    DesktopController::setIconsHidden(false, context);
    DesktopController::setIconsHidden(false, context);
    EXPECT_EQ(runner.calls(), concatenated({switching.showCalls, switching.showCalls}));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopControllerSwitchingTest,
    ::testing::Values(SwitchingCase{"XfceUnset",
                                    DesktopEnvironment::xfce,
                                    "",
                                    "0\n",
                                    {xfceQuery, xfceSet("0")},
                                    {xfceReset}},
                      SwitchingCase{"XfceFileIcons",
                                    DesktopEnvironment::xfce,
                                    "2\n",
                                    "0\n",
                                    {xfceQuery, xfceSet("0")},
                                    {xfceSet("2")}},
                      SwitchingCase{"XfceWindowIcons",
                                    DesktopEnvironment::xfce,
                                    " 1 ",
                                    "0",
                                    {xfceQuery, xfceSet("0")},
                                    {xfceSet("1")}},
                      SwitchingCase{"Mate",
                                    DesktopEnvironment::mate,
                                    "true\n",
                                    "false\n",
                                    {mateSet("false")},
                                    {mateSet("true")}},
                      SwitchingCase{"CinnamonPrimaryMonitor",
                                    DesktopEnvironment::cinnamon,
                                    "'true::false'\n",
                                    "'false::false'\n",
                                    {cinnamonQuery, cinnamonSet("'false::false'")},
                                    {cinnamonSet("'true::false'")}},
                      SwitchingCase{"CinnamonEveryMonitor",
                                    DesktopEnvironment::cinnamon,
                                    "'true::true'\n",
                                    "'false::false'\n",
                                    {cinnamonQuery, cinnamonSet("'false::false'")},
                                    {cinnamonSet("'true::true'")}},
                      SwitchingCase{"CinnamonUnreadable",
                                    DesktopEnvironment::cinnamon,
                                    "",
                                    "",
                                    {cinnamonQuery, cinnamonSet("'false::false'")},
                                    {cinnamonReset}}),
    testing::CaseName());

struct ShowingCase {
    std::string name;
    DesktopEnvironment desktop;
    Calls showCalls;
};

class DesktopControllerFreshShowTest : public DesktopControllerTest,
                                       public ::testing::WithParamInterface<ShowingCase> {};

// Icons the user hid before Velvane ever did still come back on Restore.
TEST_P(DesktopControllerFreshShowTest, ShowingWithNothingKeptRestoresTheDefault) {
    DesktopController::setIconsHidden(false, contextFor(GetParam().desktop));
    EXPECT_EQ(runner.calls(), GetParam().showCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopControllerFreshShowTest,
    ::testing::Values(ShowingCase{"Xfce", DesktopEnvironment::xfce, {xfceReset}},
                      ShowingCase{"Mate", DesktopEnvironment::mate, {mateSet("true")}},
                      ShowingCase{"Cinnamon", DesktopEnvironment::cinnamon, {cinnamonReset}}),
    testing::CaseName());

struct UnansweredQueryCase {
    std::string name;
    DesktopEnvironment desktop;
    // What the setting prints at the first hiding, whose value is kept.
    std::string keptOutput;
    // What the query gives at the second hiding.
    ProcessResult laterQuery;
    Calls showCalls;
};

class DesktopControllerUnansweredQueryTest
    : public DesktopControllerTest,
      public ::testing::WithParamInterface<UnansweredQueryCase> {};

// Restore puts back the user's own value even when the query failed at the latest hiding.
TEST_P(DesktopControllerUnansweredQueryTest, AQueryWithoutAnAnswerKeepsTheValueKeptBefore) {
    const UnansweredQueryCase& unanswered = GetParam();
    const DesktopContext context = contextFor(unanswered.desktop);
    const CommandLine& query = unanswered.desktop == DesktopEnvironment::xfce   ? xfceQuery
                               : unanswered.desktop == DesktopEnvironment::mate ? mateQuery
                                                                                : cinnamonQuery;
    runner.answer(query, unanswered.keptOutput);
    DesktopController::setIconsHidden(true, context);
    DesktopController::setIconsHidden(false, context);
    runner.answer(query, unanswered.laterQuery);
    DesktopController::setIconsHidden(true, context);
    runner.clearCalls();
    DesktopController::setIconsHidden(false, context);
    EXPECT_EQ(runner.calls(), unanswered.showCalls);
}

ProcessResult failedWith(int exitStatus, std::string error) {
    return {.launched = true, .exitStatus = exitStatus, .standardError = std::move(error)};
}

const ProcessResult notLaunched{};
const ProcessResult timedOut{.launched = true, .timedOut = true};
const ProcessResult crashed{.launched = true};
const std::string xfceUnsetMessage =
    "Property \"/desktop-icons/style\" does not exist on channel \"xfce4-desktop\".\n";

INSTANTIATE_TEST_SUITE_P(
    Queries, DesktopControllerUnansweredQueryTest,
    ::testing::Values(
        UnansweredQueryCase{
            "XfceTimedOut", DesktopEnvironment::xfce, "2\n", timedOut, {xfceSet("2")}},
        UnansweredQueryCase{
            "XfceNotLaunched", DesktopEnvironment::xfce, "1\n", notLaunched, {xfceSet("1")}},
        UnansweredQueryCase{
            "XfceCrashed", DesktopEnvironment::xfce, "2\n", crashed, {xfceSet("2")}},
        UnansweredQueryCase{"XfceWithoutABus",
                            DesktopEnvironment::xfce,
                            "2\n",
                            failedWith(1, "Failed to init libxfconf: Cannot autolaunch D-Bus\n"),
                            {xfceSet("2")}},
        UnansweredQueryCase{"XfceFailedWithAValue",
                            DesktopEnvironment::xfce,
                            "2\n",
                            printed("1\n", 1),
                            {xfceSet("2")}},
        UnansweredQueryCase{
            "XfcePrintedNothing", DesktopEnvironment::xfce, "2\n", printed(""), {xfceSet("2")}},
        UnansweredQueryCase{
            "XfceNotUtf8", DesktopEnvironment::xfce, "2\n", printed("1\xff"), {xfceSet("2")}},
        // Unset is an answer: the icons were shown by default, so showing resets the property.
        UnansweredQueryCase{"XfceUnset",
                            DesktopEnvironment::xfce,
                            "2\n",
                            failedWith(1, xfceUnsetMessage),
                            {xfceReset}},
        UnansweredQueryCase{"XfceUnsetInGerman",
                            DesktopEnvironment::xfce,
                            "2\n",
                            failedWith(1,
                                       "Eigenschaft \xc2\xbb/desktop-icons/style\xc2\xab ist "
                                       "f\xc3\xbcr den Kanal \xc2\xbbxfce4-desktop\xc2\xab "
                                       "nicht vorhanden\n"),
                            {xfceReset}},
        UnansweredQueryCase{"XfceUnsetMessageWithAnotherExit",
                            DesktopEnvironment::xfce,
                            "2\n",
                            failedWith(2, xfceUnsetMessage),
                            {xfceSet("2")}},
        UnansweredQueryCase{
            "MateTimedOut", DesktopEnvironment::mate, "true\n", timedOut, {mateSet("true")}},
        UnansweredQueryCase{"CinnamonTimedOut",
                            DesktopEnvironment::cinnamon,
                            "'true::true'\n",
                            timedOut,
                            {cinnamonSet("'true::true'")}},
        UnansweredQueryCase{"CinnamonNotLaunched",
                            DesktopEnvironment::cinnamon,
                            "'true::false'\n",
                            notLaunched,
                            {cinnamonSet("'true::false'")}},
        UnansweredQueryCase{"CinnamonCrashed",
                            DesktopEnvironment::cinnamon,
                            "'true::true'\n",
                            crashed,
                            {cinnamonSet("'true::true'")}},
        UnansweredQueryCase{"CinnamonNoSchema",
                            DesktopEnvironment::cinnamon,
                            "'true::true'\n",
                            failedWith(1, "No such schema \u201corg.nemo.desktop\u201d\n"),
                            {cinnamonSet("'true::true'")}},
        UnansweredQueryCase{"CinnamonPrintedNothing",
                            DesktopEnvironment::cinnamon,
                            "'true::true'\n",
                            printed(""),
                            {cinnamonSet("'true::true'")}}),
    testing::CaseName());

TEST_F(DesktopControllerTest, TheKeptValueOutlivesTheContextThatKeptIt) {
    runner.answer(xfceQuery, "2\n");
    DesktopController::setIconsHidden(true, contextFor(DesktopEnvironment::xfce));

    testing::RecordingProcessRunner laterRunner;
    DesktopController::setIconsHidden(
        false, {laterRunner, DesktopEnvironment::xfce, state, "/nonexistent/Desktop"});
    EXPECT_EQ(laterRunner.calls(), Calls{xfceSet("2")});
}

TEST_F(DesktopControllerTest, AStateThatCannotBeWrittenStillHidesAndShowingResets) {
    state.failWrites(true);
    runner.answer(xfceQuery, "2\n");
    const DesktopContext context = contextFor(DesktopEnvironment::xfce);
    DesktopController::setIconsHidden(true, context);
    DesktopController::setIconsHidden(false, context);
    EXPECT_EQ(runner.calls(), (Calls{xfceQuery, xfceSet("0"), xfceReset}));
}

TEST_F(DesktopControllerTest, OtherDesktopsAreNeverHiddenAndRunNothing) {
    const DesktopContext context = contextFor(DesktopEnvironment::other);
    EXPECT_FALSE(DesktopController::iconsHidden(context));
    DesktopController::setIconsHidden(true, context);
    DesktopController::setIconsHidden(false, context);
    EXPECT_EQ(runner.calls(), Calls{});
    EXPECT_EQ(state.writeCount(), 0);
}

}  // namespace
}  // namespace velvane
