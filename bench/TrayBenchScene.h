#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/ScreenObserver.h"
#include "platform/ProcessResult.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/SessionBusHarness.h"
#include "tests/support/harness/XServerHarness.h"

namespace velvane::bench {

// A private desktop session for tray programs: Xvfb managed by openbox, a session bus, and
// trayer as the system tray along the top of the screen, in private HOME and XDG_* folders.
// The root is painted in `rootPixel`, a colour no program draws, so that a window that has not
// drawn itself yet is told from one that has.
class TrayBenchScene {
  public:
    static constexpr std::uint32_t rootPixel = 0x13579b;

    // The first program the scene needs that is not installed; none when all are.
    static std::optional<std::string> missingProgram();

    // Throws std::runtime_error when a part of the session does not come up.
    TrayBenchScene();
    TrayBenchScene(const TrayBenchScene&) = delete;
    TrayBenchScene& operator=(const TrayBenchScene&) = delete;
    ~TrayBenchScene();

    ScreenObserver& screen() { return screen_; }
    // trayer's window, into which it takes the icons.
    ScreenObserver::Window tray() const { return tray_; }
    std::filesystem::path logFile(const std::string& name) const;
    // The session's private folder, and the user's applications folder in it.
    const std::filesystem::path& folder() const { return display_.folder(); }
    std::filesystem::path userApplications() const { return display_.userApplications(); }

    // Runs a program of the session's toolbox (xdotool, dbus-send) to its end.
    ProcessResult run(const std::string& program, const std::vector<std::string>& arguments);

  private:
    void startTray();

    testing::ScopedEnvironment platform_{"QT_QPA_PLATFORM", "xcb"};
    testing::ScopedEnvironment wayland_{"WAYLAND_DISPLAY", std::nullopt};
    testing::XServerHarness display_;
    testing::SessionBusHarness bus_;
    ScreenObserver screen_;
    std::unique_ptr<testing::ChildProcess> trayer_;
    ScreenObserver::Window tray_ = 0;
};

}  // namespace velvane::bench
