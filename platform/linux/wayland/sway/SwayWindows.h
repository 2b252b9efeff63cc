#pragma once

#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SystemLog.h"
#include "platform/linux/wayland/CompositorWindows.h"
#include "platform/linux/wayland/sway/SwayEventStream.h"
#include "platform/linux/wayland/sway/SwayIpcSocket.h"
#include "platform/linux/wayland/sway/SwayPlace.h"
#include "platform/linux/wayland/sway/SwayTree.h"

namespace velvane {

// sway's windows over its IPC socket: hidden by moving them to the scratchpad, which is what
// counts as minimized, shown again from there. One connection carries the requests, each
// answered within a short time limit; a second one, watched on the GUI thread's event loop,
// the window and workspace events. When the socket goes away, that is logged, the backend is
// unavailable and sees no window, and it connects again once the socket is back.
class SwayWindows : public CompositorWindows {
  public:
    // `socketPath` is sway's $SWAYSOCK (found again after sway restarts: see SwaySocketPath),
    // `displayName` its WAYLAND_DISPLAY. Needs a Qt event loop on the calling thread.
    SwayWindows(std::string socketPath, std::string displayName, SystemLog& log);
    SwayWindows(const SwayWindows&) = delete;
    SwayWindows& operator=(const SwayWindows&) = delete;
    ~SwayWindows() override;

    bool available() override;
    std::vector<CompositorWindow> windows() override;
    std::optional<std::uint64_t> activeWindow() override;
    void minimize(std::uint64_t window) override;
    void minimizeAll(const std::vector<std::uint64_t>& windows) override;
    void unminimize(std::uint64_t window) override;
    void activate(std::uint64_t window) override;
    void setChangeHandler(ChangeHandler handler) override;
    std::string displayName() override { return displayName_; }
    std::string instanceName() override;

  private:
    bool connect();
    void reconnect();
    void lose(std::string_view why);
    // The latest tree, asked afresh after any change; empty while sway is unreachable.
    const SwayTree& tree();
    // `what` names the action in the log line, as a Spanish infinitive.
    void run(const std::string& command, std::string_view what, std::uint64_t window);
    void run(const std::string& command, std::string_view what,
             const std::vector<std::uint64_t>& windows);
    std::string restoreCommand(std::uint64_t window);
    void onEvents();

    std::string socketPath_;
    std::string displayName_;
    SystemLog& log_;
    SwayIpcSocket requests_;
    SwayEventStream events_;
    std::unique_ptr<QTimer> retry_;
    // Doubles after each loss, up to a limit, so that a sway that accepts connections but
    // never answers holds up the GUI thread only rarely; set back once sway answers.
    std::chrono::milliseconds retryInterval_;
    SwayTree view_;
    bool stale_ = true;
    bool reachable_ = false;
    bool failureLogged_ = false;
    // Where the windows Velvane hid were, which is where they show again.
    std::map<std::uint64_t, SwayPlace> hiddenFrom_;
    ChangeHandler changed_;
};

}  // namespace velvane
