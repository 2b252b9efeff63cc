#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/x11/X11PointerObserver.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XDisplayProbe.h"
#include "tests/support/harness/XServerHarness.h"

namespace velvane {
namespace {

using Button = GlobalPointerObserver::Button;
using Presses = std::vector<Button>;

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kXprop = "/usr/bin/xprop";

bool run(const char* program, const std::vector<std::string>& arguments) {
    return PosixProcessRunner().run(program, arguments).exitStatus == 0;
}

// Presses the button over the middle of `window`, or at `x`, `y` on the root.
bool click(const std::string& button, std::uint32_t window) {
    return run(kXdotool,
               {"mousemove", "--window", std::to_string(window), "5", "5", "click", button});
}
bool clickAt(int x, int y, const std::string& button) {
    return run(kXdotool, {"mousemove", std::to_string(x), std::to_string(y), "click", button});
}

class X11PointerObserverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto missing = testing::XServerHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed (see VELVANE_X11_TEST_PACKAGES)";
        }
        for (const char* program : {kXdotool, kXprop}) {
            if (!testing::programInstalled(program)) {
                GTEST_SKIP() << program << " is not installed (see VELVANE_SHELL_TEST_PACKAGES)";
            }
        }
        harness = std::make_unique<testing::XServerHarness>();
        probe = std::make_unique<testing::XDisplayProbe>();
        observer = std::make_unique<X11PointerObserver>();
        ASSERT_TRUE(observer->start([this](Button button) { presses.push_back(button); }));
    }

    void TearDown() override {
        observer.reset();
        probe.reset();
        harness.reset();
    }

    // A window mapped and managed, that claims to belong to the process `pid`.
    std::uint32_t windowOf(pid_t pid) {
        const std::uint32_t window = probe->createWindow();
        EXPECT_TRUE(run(kXprop, {"-id", std::to_string(window), "-f", "_NET_WM_PID", "32c", "-set",
                                 "_NET_WM_PID", std::to_string(pid)}));
        probe->remap(window);
        EXPECT_TRUE(testing::waitUntil([&] { return probe->isListed(window); }));
        return window;
    }

    std::unique_ptr<testing::XServerHarness> harness;
    std::unique_ptr<testing::XDisplayProbe> probe;
    std::unique_ptr<X11PointerObserver> observer;
    Presses presses;
};

TEST_F(X11PointerObserverTest, ReportsLeftAndRightPressesAnywhere) {
    const std::uint32_t other = windowOf(::getpid() + 100000);
    ASSERT_TRUE(click("1", other));
    ASSERT_TRUE(clickAt(600, 700, "3"));
    EXPECT_TRUE(testing::waitUntil([&] { return presses.size() == 2; }));
    EXPECT_EQ(presses, (Presses{Button::left, Button::right}));
}

TEST_F(X11PointerObserverTest, LeavesOutOtherButtonsAndPressesOnItsOwnWindows) {
    const std::uint32_t own = windowOf(::getpid());
    // The pointer is judged when the press is read, so the user, like a real one, rests on
    // the window for a moment before moving on to press elsewhere.
    testing::ChildProcess user({kXdotool,
                                "mousemove",
                                "600",
                                "700",
                                "click",
                                "2",
                                "click",
                                "4",
                                "mousemove",
                                "--window",
                                std::to_string(own),
                                "5",
                                "5",
                                "click",
                                "1",
                                "sleep",
                                "0.5",
                                "mousemove",
                                "600",
                                "700",
                                "click",
                                "3"},
                               {});
    EXPECT_TRUE(testing::waitUntil([&] { return !presses.empty(); }));
    EXPECT_EQ(presses, Presses{Button::right});
}

// A press that reaches the observer while it asks the server about an earlier one is read with
// that answer, off the socket: it is reported all the same, without waiting for another.
TEST_F(X11PointerObserverTest, ReportsAPressThatArrivesWhileItJudgesAnother) {
    observer.reset();
    observer = std::make_unique<X11PointerObserver>();
    ASSERT_TRUE(observer->start([this](Button button) {
        presses.push_back(button);
        if (presses.size() == 1) {
            // Sent and handled by the server before the observer asks about the second press.
            EXPECT_TRUE(run(kXdotool, {"click", "1"}));
        }
    }));
    // Both presses are waiting when the observer first reads, since the event loop is not
    // running until the wait.
    ASSERT_TRUE(run(kXdotool, {"mousemove", "600", "700", "click", "1", "click", "3"}));
    EXPECT_TRUE(testing::waitUntil([&] { return presses.size() == 3; }));
    EXPECT_EQ(presses, (Presses{Button::left, Button::right, Button::left}));
}

TEST(X11PointerObserver, WithoutADisplayItCannotStart) {
    const testing::ScopedEnvironment display("DISPLAY", ":4095");
    X11PointerObserver observer;
    EXPECT_FALSE(observer.start([](Button) {}));
}

}  // namespace
}  // namespace velvane
