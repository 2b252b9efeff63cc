#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppInstance.h"
#include "platform/InstalledApplication.h"

namespace velvane {

// The desktop's running and installed applications. Every call is made on the GUI thread and
// asks the system afresh.
class Workspace {
  public:
    using Observer = std::function<void(const AppInstance&)>;
    using Token = std::uint64_t;

    virtual ~Workspace() = default;

    // Every running application instance, in the system's order.
    virtual std::vector<AppInstance> runningApplications() = 0;
    // The running instances with exactly this identifier, in the system's order.
    virtual std::vector<AppInstance> runningApplications(const std::string& bundleID) = 0;

    // Requests only; no result is read, and windows that no longer exist are passed over.
    //
    // Minimizes the instance's windows that were not minimized when it was listed.
    virtual void hide(const AppInstance& instance) = 0;
    // The same for several instances, in as few requests as the window system allows.
    virtual void hideAll(const std::vector<AppInstance>& instances) {
        for (const AppInstance& instance : instances) {
            hide(instance);
        }
    }
    // Shows these minimized windows again, each above the ones before it, so that the last ends
    // on top, and leaves the focus where it was.
    virtual void restoreWindows(const std::vector<std::uint64_t>& windows) = 0;
    virtual void activateWindow(std::uint64_t window) = 0;
    virtual void activateIgnoringOtherApps(const AppInstance& instance) = 0;

    // The listed windows of every application, from the bottom of the stack to the top.
    virtual std::vector<std::uint64_t> stackingOrder() = 0;
    // The window of another application that has the focus or, while one of this
    // application's own windows has it, the one that had it last before.
    virtual std::optional<std::uint64_t> focusedWindow() = 0;
    // The same, judged against a listing the caller has just taken instead of a fresh one.
    virtual std::optional<std::uint64_t> focusedWindow(const std::vector<AppInstance>& running) = 0;
    // The name of the display the workspace sees; empty when it sees none.
    virtual std::string displayName() = 0;
    // Names this run of the window system where its window handles do not outlive it (a Wayland
    // compositor restarted on the same display gives its windows new ones); empty where they do,
    // as on X11, or while it cannot be told.
    virtual std::string windowSystemInstance() { return {}; }

    virtual std::optional<AppInstance> frontmostApplication() = 0;
    virtual std::optional<AppInstance> menuBarOwningApplication() = 0;

    // The observer runs on the GUI thread for every launch, or every activation, until the
    // token is passed to stopObserving. A launch is an instance that starts, or a running
    // instance that opens another window.
    virtual Token observeLaunches(Observer observer) = 0;
    virtual Token observeActivations(Observer observer) = 0;
    virtual void stopObserving(Token token) = 0;

    // Whether the workspace can see and act on windows now. A compositor whose door is closed
    // (GNOME Shell's extension disabled, KWin's script gone, sway's socket lost) cannot.
    virtual bool reachable() { return true; }

    // The applications the user keeps private: a window whose properties match the desktop
    // entries of several applications equally well is taken for one of these.
    virtual void preferApplications(const std::vector<std::string>& /*bundleIDs*/) {}

    // The installed applications in the order they were found, duplicates included.
    virtual std::vector<InstalledApplication> installedApplications() = 0;
    // The first installed application with this identifier.
    virtual std::optional<InstalledApplication> locateApplication(const std::string& bundleID) = 0;
};

}  // namespace velvane
