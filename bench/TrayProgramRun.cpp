#include "bench/TrayProgramRun.h"

#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/ProcessUsage.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane::bench {

namespace {

constexpr std::chrono::milliseconds kLongestPause{1};
constexpr std::chrono::milliseconds kQuietSpan{500};
constexpr std::chrono::seconds kStopTimeLimit{5};
constexpr std::chrono::seconds kClickTimeLimit{5};
// Away from the tray and from the popover, so that no tooltip opens over either.
constexpr int kRestingX = 10;
constexpr int kRestingY = 790;

}  // namespace

TrayProgramRun::TrayProgramRun(TrayBenchScene& scene, const TrayProgram& program)
    : scene_(scene),
      program_(program),
      startedAt_(prepareStart(scene, program)),
      process_({program.executable},
               testing::ChildProcess::Options{.log = scene.logFile(program.name)}) {}

TrayProgramRun::~TrayProgramRun() {
    stop();
}

// Everything the display reported before the start belongs to earlier runs.
TrayProgramRun::Clock::time_point TrayProgramRun::prepareStart(TrayBenchScene& scene,
                                                               const TrayProgram& program) {
    if (program.prepare) {
        program.prepare();
    }
    scene.screen().forgetEvents();
    return Clock::now();
}

std::optional<TrayProgramRun::Clock::duration> TrayProgramRun::waitUntilDocked(
    std::chrono::seconds timeLimit) {
    ScreenObserver& screen = scene_.screen();
    const auto deadline = startedAt_ + timeLimit;
    std::vector<ScreenObserver::Window> taken;
    while (true) {
        for (const ScreenObserver::Window window : screen.takeReparentedWindows()) {
            if (screen.processOf(window) == pid()) {
                taken.push_back(window);
            }
        }
        for (const ScreenObserver::Window window : taken) {
            if (screen.isInside(window, scene_.tray()) && screen.isViewable(window)) {
                icon_ = window;
                return Clock::now() - startedAt_;
            }
        }
        if (Clock::now() > deadline || process_.hasExited()) {
            return std::nullopt;
        }
        screen.waitForEvents(kLongestPause);
    }
}

bool TrayProgramRun::settle(std::chrono::seconds timeLimit) {
    const double tick = 1.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    const auto deadline = Clock::now() + timeLimit;
    auto previous = ProcessUsage::of(pid());
    while (previous && Clock::now() < deadline) {
        std::this_thread::sleep_for(kQuietSpan);
        const auto current = ProcessUsage::of(pid());
        if (current && current->processorSeconds - previous->processorSeconds <= tick * 1.5) {
            return true;
        }
        previous = current;
    }
    return false;
}

std::optional<ScreenObserver::Window> TrayProgramRun::findPopover() {
    ScreenObserver& screen = scene_.screen();
    for (const ScreenObserver::Window window : screen.clientList()) {
        if (screen.processOf(window) != pid()) {
            continue;
        }
        const auto area = screen.areaOf(window);
        if (area && area->width == popoverWidth) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<TrayProgramRun::Opening> TrayProgramRun::openPopover(std::chrono::seconds timeLimit) {
    ScreenObserver& screen = scene_.screen();
    const auto icon = icon_ ? screen.areaOf(*icon_) : std::nullopt;
    if (!icon) {
        return std::nullopt;
    }
    screen.forgetEvents();
    testing::ChildProcess click({"xdotool", "mousemove", std::to_string(icon->x + icon->width / 2),
                                 std::to_string(icon->y + icon->height / 2), "click", "1"},
                                testing::ChildProcess::Options{.log = scene_.logFile("xdotool")});
    const auto deadline = Clock::now() + timeLimit;
    std::optional<Clock::time_point> pressed;
    std::optional<Clock::time_point> mapped;
    std::optional<Clock::time_point> drawn;
    while (!drawn) {
        if (!pressed) {
            pressed = screen.takeButtonPress();
        }
        if (pressed && !popover_) {
            popover_ = findPopover();
        }
        const bool shown = popover_ && screen.isViewable(*popover_);
        if (shown && !mapped) {
            mapped = Clock::now();
        }
        if (shown && screen.showsDrawnContent(*popover_, TrayBenchScene::rootPixel)) {
            drawn = Clock::now();
            break;
        }
        if (Clock::now() > deadline || process_.hasExited()) {
            return std::nullopt;
        }
        // Reading the whole window back keeps the X server busy for about a millisecond, time
        // the program could need for its own frame.
        screen.waitForEvents(kLongestPause);
    }
    testing::pollUntil([&] { return click.hasExited(); }, kClickTimeLimit);
    scene_.run("xdotool", {"mousemove", std::to_string(kRestingX), std::to_string(kRestingY)});
    return Opening{*mapped - *pressed, *drawn - *pressed};
}

bool TrayProgramRun::closePopover(std::chrono::seconds timeLimit) {
    if (!popover_) {
        return false;
    }
    scene_.run("xdotool", {"key", "Escape"});
    ScreenObserver& screen = scene_.screen();
    return testing::pollUntil([&] { return !screen.isViewable(*popover_); }, timeLimit);
}

// A program that holds a bus name has let go of it once the bus says it has no owner, so that
// the next start is a first instance again.
void TrayProgramRun::stop() {
    process_.stop();
    if (!program_.busName) {
        return;
    }
    testing::pollUntil(
        [this] {
            const ProcessResult answer = scene_.run(
                "dbus-send", {"--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                              "string:" + *program_.busName});
            return answer.exitStatus == 0 &&
                   answer.standardOutput.find("false") != std::string::npos;
        },
        kStopTimeLimit);
}

}  // namespace velvane::bench
