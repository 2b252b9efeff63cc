#pragma once

#include <chrono>
#include <optional>

#include <sys/types.h>

#include "bench/ScreenObserver.h"
#include "bench/TrayBenchScene.h"
#include "bench/TrayProgram.h"
#include "tests/support/harness/ChildProcess.h"

namespace velvane::bench {

// One run of a tray program in the scene, from its start, which is the moment this object is
// made, to its end when it is destroyed. It is driven as a user would: xdotool clicks its tray
// icon and presses Escape.
class TrayProgramRun {
  public:
    using Clock = std::chrono::steady_clock;
    // The popover is the program's window of this width.
    static constexpr int popoverWidth = 700;

    struct Opening {
        // From the press of the click on the icon until the popover is mapped, and until it
        // shows what it drew.
        Clock::duration untilMapped;
        Clock::duration untilDrawn;
    };

    // Throws std::runtime_error when the program cannot be started.
    TrayProgramRun(TrayBenchScene& scene, const TrayProgram& program);
    TrayProgramRun(const TrayProgramRun&) = delete;
    TrayProgramRun& operator=(const TrayProgramRun&) = delete;
    ~TrayProgramRun();

    pid_t pid() const { return process_.pid(); }

    // How long after the start the tray took the program's icon in and showed it; none when
    // it did not within the limit or the program ended.
    std::optional<Clock::duration> waitUntilDocked(std::chrono::seconds timeLimit);
    // Waits until the program has used at most one clock tick of processor time over half a
    // second; false when it is still busy at the limit.
    bool settle(std::chrono::seconds timeLimit);
    // Clicks the docked icon and waits for the popover to show what it drew.
    std::optional<Opening> openPopover(std::chrono::seconds timeLimit);
    // Presses Escape and waits for the popover to be unmapped.
    bool closePopover(std::chrono::seconds timeLimit);

  private:
    static Clock::time_point prepareStart(TrayBenchScene& scene, const TrayProgram& program);
    std::optional<ScreenObserver::Window> findPopover();
    void stop();

    TrayBenchScene& scene_;
    const TrayProgram& program_;
    Clock::time_point startedAt_;
    testing::ChildProcess process_;
    std::optional<ScreenObserver::Window> icon_;
    std::optional<ScreenObserver::Window> popover_;
};

}  // namespace velvane::bench
