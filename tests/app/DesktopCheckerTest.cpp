#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "Velvane/desktop/DesktopChecker.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/Unprivileged.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

using Calls = std::vector<testing::RecordingProcessRunner::CommandLine>;

const testing::RecordingProcessRunner::CommandLine xfceQuery{
    "/usr/bin/xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style"};

void touch(const fs::path& file) {
    std::ofstream(file) << "content";
}

class DesktopCheckerTest : public ::testing::Test {
  protected:
    fs::path desktop() const { return scratch.path() / "Desktop"; }
    DesktopContext context(DesktopEnvironment environment = DesktopEnvironment::xfce) {
        return {runner, environment, state, desktop()};
    }

    testing::TemporaryDirectory scratch;
    testing::RecordingProcessRunner runner;
    testing::InMemoryDefaultsDatabase state;
};

TEST_F(DesktopCheckerTest, OnlyDotEntriesCountNothing) {
    fs::create_directories(desktop() / ".Trash");
    touch(desktop() / ".directory");
    touch(desktop() / ".hidden");
    EXPECT_EQ(DesktopChecker::visibleEntryCount(desktop()), 0);
}

TEST_F(DesktopCheckerTest, AFolderALinkAndADocumentCountOnceEachWithoutRecursion) {
    fs::create_directories(desktop() / "Projects" / "inner");
    touch(desktop() / "Projects" / "plan.txt");
    touch(desktop() / "salary.ods");
    fs::create_symlink(desktop() / "salary.ods", desktop() / "salary link");
    touch(desktop() / ".hidden");
    EXPECT_EQ(DesktopChecker::visibleEntryCount(desktop()), 3);
}

TEST_F(DesktopCheckerTest, ABrokenLinkCounts) {
    fs::create_directories(desktop());
    fs::create_symlink(scratch.path() / "gone", desktop() / "dangling");
    EXPECT_EQ(DesktopChecker::visibleEntryCount(desktop()), 1);
}

TEST_F(DesktopCheckerTest, AMissingFolderOrAFileInItsPlaceCountsNothing) {
    EXPECT_EQ(DesktopChecker::visibleEntryCount(desktop()), 0);
    touch(desktop());
    EXPECT_EQ(DesktopChecker::visibleEntryCount(desktop()), 0);
}

TEST_F(DesktopCheckerTest, AnUnreadableFolderCountsNothing) {
    fs::create_directories(desktop());
    touch(desktop() / "document.txt");
    fs::permissions(desktop(), fs::perms::owner_write | fs::perms::owner_exec);
    const fs::path folder = desktop();
    EXPECT_EQ(testing::runUnprivileged(
                  scratch.path(), [&folder] { return DesktopChecker::visibleEntryCount(folder); }),
              0);
}

TEST_F(DesktopCheckerTest, CheckReadsTheIconStateThenCountsTheFolder) {
    fs::create_directories(desktop() / "Projects");
    touch(desktop() / "notes.txt");
    runner.answer(xfceQuery, "0\n");
    EXPECT_EQ(DesktopChecker::check(context()),
              (DesktopChecker::Report{.fileCount = 2, .iconsHidden = true}));
    EXPECT_EQ(runner.calls(), Calls{xfceQuery});
}

TEST_F(DesktopCheckerTest, CheckOnAnotherDesktopRunsNothingAndCountsAMissingFolderAsEmpty) {
    EXPECT_EQ(DesktopChecker::check(context(DesktopEnvironment::other)),
              (DesktopChecker::Report{.fileCount = 0, .iconsHidden = false}));
    EXPECT_EQ(runner.calls(), Calls{});
}

// Waiting for the pool to finish, then handling what it posted, lets the test see every
// completion the listing could cause.
void finishBackgroundListing() {
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents();
}

TEST_F(DesktopCheckerTest, RequestAccessCallsBackOnceOnTheReceiversThread) {
    fs::create_directories(desktop());
    QObject receiver;
    std::vector<QThread*> completions;
    DesktopChecker::requestAccess(
        context(), &receiver, [&completions] { completions.push_back(QThread::currentThread()); });
    EXPECT_TRUE(completions.empty());
    finishBackgroundListing();
    EXPECT_EQ(completions, std::vector<QThread*>{QThread::currentThread()});
    EXPECT_EQ(runner.calls(), Calls{});
}

TEST_F(DesktopCheckerTest, RequestAccessCallsNothingOnceTheReceiverIsGone) {
    auto receiver = std::make_unique<QObject>();
    int completions = 0;
    DesktopChecker::requestAccess(context(), receiver.get(), [&completions] { ++completions; });
    receiver.reset();
    finishBackgroundListing();
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace velvane
