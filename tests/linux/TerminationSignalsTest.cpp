/*
 * Checks that TerminationSignals turns SIGTERM and SIGINT into a Qt signal delivered by the event
 * loop. The tests set known actions with setHandler, create the object, raise real signals in the
 * test process and wait until the number arrives in received. Signal actions belong to the whole
 * process, so the fixture saves them beforehand and puts them back afterwards. A mistake in taking
 * over or restoring an action can therefore end the test program itself.
 */
#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/linux/system/TerminationSignals.h"
#include "tests/support/CaseName.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane {
namespace {

using testing::waitUntil;

constexpr std::chrono::seconds kPatience{10};

// Atomic, because the handler changes it in signal context, where taking a lock is not allowed.
std::atomic<int> foreignHandlerCalls{0};

extern "C" void foreignHandler(int) {
    foreignHandlerCalls.fetch_add(1);
}

// Puts a signal's action back as the test found it.
class SavedAction {
  public:
    explicit SavedAction(int signalNumber) : signal_(signalNumber) {
        ::sigaction(signal_, nullptr, &saved_);
    }
    // A copy would write the saved action back a second time, possibly over a newer one.
    SavedAction(const SavedAction&) = delete;
    SavedAction& operator=(const SavedAction&) = delete;
    ~SavedAction() { ::sigaction(signal_, &saved_, nullptr); }

  private:
    int signal_;
    // The keyword struct is needed, since a function of the same name hides the type.
    struct sigaction saved_ {};
};

void setHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
}

// The plain handler and the SA_SIGINFO handler may share storage, so the flag has to be checked
// before sa_handler means anything. A failed query counts as not default.
bool hasDefaultAction(int signalNumber) {
    struct sigaction action {};
    return ::sigaction(signalNumber, nullptr, &action) == 0 &&
           (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

class TerminationSignalsTest : public ::testing::Test {
  protected:
    void listenTo(TerminationSignals& termination) {
        // With context as the receiver, the connection ends with the fixture, and the lambda
        // cannot write to received after that.
        QObject::connect(&termination, &TerminationSignals::received, &context,
                         [this](int number) { received.push_back(number); });
    }

    // These members are built before the test body runs and destroyed after it. A
    // TerminationSignals local to the test is gone by then, so the actions saved here are the last
    // ones written.
    SavedAction term{SIGTERM};
    SavedAction interrupt{SIGINT};
    QObject context;
    std::vector<int> received;
};

struct SignalCase {
    std::string name;
    int signalNumber;
};

class TerminationSignalsEachTest : public TerminationSignalsTest,
                                   public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminationSignalsEachTest, TheSignalIsReportedOnTheEventLoopInsteadOfEndingTheProgram) {
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    TerminationSignals termination;
    ASSERT_TRUE(termination.isListening());
    listenTo(termination);

    ASSERT_EQ(::raise(GetParam().signalNumber), 0);

    // raise returns only after the handler has run, so an empty list shows that the report was
    // left to the event loop.
    EXPECT_TRUE(received.empty()) << "nothing is reported from inside the handler";
    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }, kPatience));
    EXPECT_EQ(received, std::vector<int>{GetParam().signalNumber});
    // After one signal both actions are back to the default, not only that of the signal that
    // came. A program that hangs while closing can thus still be ended by either.
    EXPECT_TRUE(hasDefaultAction(SIGTERM) && hasDefaultAction(SIGINT))
        << "a second signal ends the program";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsEachTest,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"Interrupt", SIGINT}),
                         testing::CaseName());

// A program started in the background of a shell without job control has SIGINT ignored, and
// must not be ended by the terminal's interrupt key.
TEST_F(TerminationSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_IGN);
    TerminationSignals termination;
    listenTo(termination);

    // The ignored signal goes first. Were it listened to, it would be in the list by the time
    // SIGTERM is reported.
    ASSERT_EQ(::raise(SIGINT), 0);
    ASSERT_EQ(::raise(SIGTERM), 0);

    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }, kPatience));
    EXPECT_EQ(received, std::vector<int>{SIGTERM});
    struct sigaction action {};
    ::sigaction(SIGINT, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
}

TEST_F(TerminationSignalsTest, DestructionPutsBackTheActionsItFound) {
    setHandler(SIGTERM, foreignHandler);
    setHandler(SIGINT, SIG_DFL);
    foreignHandlerCalls = 0;
    auto termination = std::make_unique<TerminationSignals>();
    listenTo(*termination);
    // Destroyed before the signal is raised, so SIGTERM must reach foreignHandler again. The
    // default action in its place would end the test program.
    termination.reset();

    ASSERT_EQ(::raise(SIGTERM), 0);

    EXPECT_EQ(foreignHandlerCalls.load(), 1);
    EXPECT_TRUE(hasDefaultAction(SIGINT));
    // Gives a report still waiting in the event loop its chance to arrive before the list is
    // expected to be empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.empty());
}

TEST_F(TerminationSignalsTest, OnlyOneListensAtATimeAndAnotherLeavesItAlone) {
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    TerminationSignals first;
    listenTo(first);
    {
        // It does not become the listener, so its destructor at the end of this block must leave
        // the actions of first in place. Otherwise the SIGTERM below would meet the default
        // action.
        TerminationSignals second;
        EXPECT_FALSE(second.isListening());
    }

    ASSERT_EQ(::raise(SIGTERM), 0);

    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }, kPatience));
    EXPECT_EQ(received, std::vector<int>{SIGTERM});
}

TEST_F(TerminationSignalsTest, ANewObjectListensOnceTheFirstIsGone) {
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    // Created and destroyed at once, to show that the place of the single listener becomes free
    // again.
    std::make_unique<TerminationSignals>().reset();
    TerminationSignals termination;
    ASSERT_TRUE(termination.isListening());
    listenTo(termination);

    ASSERT_EQ(::raise(SIGINT), 0);

    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }, kPatience));
    EXPECT_EQ(received, std::vector<int>{SIGINT});
}

}  // namespace
}  // namespace velvane
