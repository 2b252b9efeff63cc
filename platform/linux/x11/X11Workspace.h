#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "platform/linux/workspace/WorkspaceChangeTracker.h"
#include "platform/linux/workspace/WorkspaceObservers.h"
#include "platform/linux/x11/X11ApplicationList.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11RootChanges.h"
#include "platform/linux/x11/X11RootWatcher.h"
#include "platform/linux/xdg/InstalledApplicationCatalog.h"

namespace velvane {

// The running applications of the X display named by $DISPLAY when the workspace is made, seen
// through the window manager (EWMH), and the applications installed as desktop entries. A lost
// connection leaves every list empty. The desktop entries are first read on a thread of their
// own as the workspace is made; installedApplications and locateApplication may be called from
// any thread.
class X11Workspace : public Workspace {
  public:
    // Desktop entries passed over (no regular file, too large) are said once in the log.
    explicit X11Workspace(SystemLog* log = nullptr);
    X11Workspace(const X11Workspace&) = delete;
    X11Workspace& operator=(const X11Workspace&) = delete;
    ~X11Workspace() override;

    std::vector<AppInstance> runningApplications() override;
    std::vector<AppInstance> runningApplications(const std::string& bundleID) override;

    // Iconifies the instance's windows that were not iconified when it was listed.
    void hide(const AppInstance& instance) override;
    // Asks the window manager to activate each window in turn, which de-iconifies and raises
    // it, then to give the focus back to the window that had it.
    void restoreWindows(const std::vector<std::uint64_t>& windows) override;
    void activateWindow(std::uint64_t window) override;
    // Activates the instance's window that is highest in the stacking order.
    void activateIgnoringOtherApps(const AppInstance& instance) override;

    std::vector<std::uint64_t> stackingOrder() override;
    // The active window when another application's; otherwise the last such active window the
    // workspace saw while observing, if it is still listed.
    std::optional<std::uint64_t> focusedWindow() override;
    std::optional<std::uint64_t> focusedWindow(const std::vector<AppInstance>& running) override;
    std::string displayName() override;

    // The instance that owns the active window.
    std::optional<AppInstance> frontmostApplication() override;
    // X11 has no menu bar of its own; the frontmost instance.
    std::optional<AppInstance> menuBarOwningApplication() override;

    // A launch is an instance (application ID and process) appearing in the client list, or a
    // listed instance gaining a window; an activation is the active window passing to another
    // instance.
    Token observeLaunches(Observer observer) override;
    Token observeActivations(Observer observer) override;
    void stopObserving(Token token) override;

    // The display's connection is usable.
    bool reachable() override;
    void preferApplications(const std::vector<std::string>& bundleIDs) override;

    // Reads the desktop entries again only when the applications folders changed.
    std::vector<InstalledApplication> installedApplications() override;
    // Looks in the desktop entries as last read, without looking at the folders again.
    std::optional<InstalledApplication> locateApplication(const std::string& bundleID) override;

  private:
    std::vector<AppInstance> listInstances();
    void requestActivation(std::uint32_t window);
    Token addHandler(WorkspaceObservers::Event event, Observer observer);
    void startWatching();
    void onRootChanged(X11RootChanges changes);
    void reportActivation(const std::vector<AppInstance>& instances);

    std::unique_ptr<X11Connection> connection_;
    InstalledApplicationCatalog installed_;
    X11ApplicationList applications_;
    X11RootWatcher watcher_;
    WorkspaceObservers observers_;
    WorkspaceChangeTracker changes_;
};

}  // namespace velvane
