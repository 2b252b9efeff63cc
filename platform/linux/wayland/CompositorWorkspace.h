#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "platform/linux/wayland/CompositorWindows.h"
#include "platform/linux/workspace/WorkspaceChangeTracker.h"
#include "platform/linux/workspace/WorkspaceObservers.h"
#include "platform/linux/xdg/InstalledApplicationCatalog.h"

namespace velvane {

// The workspace of a Wayland session, over its compositor's window list: native Wayland and
// XWayland windows alike, named by their desktop entries and grouped into instances by
// application ID and process, as on X11.
class CompositorWorkspace : public Workspace {
  public:
    // Windows of ownProcessID (Velvane's own) are never listed. Desktop entries passed over
    // (no regular file, too large) are said once in the log.
    CompositorWorkspace(CompositorWindows& windows, std::int64_t ownProcessID,
                        SystemLog* log = nullptr);
    CompositorWorkspace(const CompositorWorkspace&) = delete;
    CompositorWorkspace& operator=(const CompositorWorkspace&) = delete;

    std::vector<AppInstance> runningApplications() override;
    std::vector<AppInstance> runningApplications(const std::string& bundleID) override;

    // Minimizes the instance's windows that were not minimized when it was listed.
    void hide(const AppInstance& instance) override;
    void hideAll(const std::vector<AppInstance>& instances) override;
    // Activates each window in turn, which shows and raises it, then gives the focus back to
    // the window that had it.
    void restoreWindows(const std::vector<std::uint64_t>& windows) override;
    void activateWindow(std::uint64_t window) override;
    // Activates the instance's window that is highest in the stacking order.
    void activateIgnoringOtherApps(const AppInstance& instance) override;

    std::vector<std::uint64_t> stackingOrder() override;
    std::optional<std::uint64_t> focusedWindow() override;
    std::optional<std::uint64_t> focusedWindow(const std::vector<AppInstance>& running) override;
    std::string displayName() override;
    std::string windowSystemInstance() override;

    std::optional<AppInstance> frontmostApplication() override;
    // Wayland has no menu bar of its own; the frontmost instance.
    std::optional<AppInstance> menuBarOwningApplication() override;

    Token observeLaunches(Observer observer) override;
    Token observeActivations(Observer observer) override;
    void stopObserving(Token token) override;

    // Reads the desktop entries again only when the applications folders changed.
    bool reachable() override { return windows_.available(); }
    void preferApplications(const std::vector<std::string>& bundleIDs) override;
    std::vector<InstalledApplication> installedApplications() override;
    // Looks in the desktop entries as last read, without looking at the folders again.
    std::optional<InstalledApplication> locateApplication(const std::string& bundleID) override;

  private:
    std::vector<AppInstance> listInstances();
    Token addHandler(WorkspaceObservers::Event event, Observer observer);
    void onWindowsChanged();

    CompositorWindows& windows_;
    std::int64_t ownProcessID_;
    InstalledApplicationCatalog installed_;
    WorkspaceObservers observers_;
    WorkspaceChangeTracker changes_;
    bool watching_ = false;
    std::set<std::string> preferred_;
};

}  // namespace velvane
