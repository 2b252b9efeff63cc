#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/AppHiding.h"
#include "core/HiddenWindowsRecord.h"
#include "platform/Workspace.h"

namespace velvane {

// Hides and shows applications by identifier over every running instance in the workspace, one
// window at a time: it minimizes only windows that are visible and remembers them, so that
// showing an application again brings back exactly those and leaves the ones the user had
// minimized alone.
class SystemAppHiding : public AppHiding {
  public:
    explicit SystemAppHiding(Workspace& workspace);

    bool isRunning(const std::string& bundleID) override;
    // The workspace reaches the windows.
    bool canSee() override { return workspace_.reachable(); }
    // Hidden only when no window of any instance is visible.
    std::optional<bool> isHidden(const std::string& bundleID) override;
    // Minimizes every visible window of every instance, and records them as willHide does.
    void hide(const std::string& bundleID) override;
    // Records the visible windows of every instance as minimized by privacy mode, without
    // minimizing them. The first record after forgetFocus() also notes which window has the
    // focus.
    void willHide(const std::string& bundleID) override;
    // Restores the windows it minimized for the application that still exist, in their
    // earlier stacking order, and gives the focus back to the noted window when it is one of
    // them; otherwise the focus stays where it is. While the workspace cannot reach the windows,
    // they are kept as a restore still to be done.
    void unhide(const std::string& bundleID) override;
    // Lists the workspace once, when first asked, and answers every call from that listing
    // until endPass(), with the windows it asked to minimize or restore counted as such. The
    // hides of a pass are sent together at its end (a compositor takes them in one request);
    // restores are sent as the calls come.
    void beginPass() override;
    void endPass() override;

    const HiddenWindowsRecord& record() const { return record_; }
    // The restores asked for while the workspace could not reach the windows.
    HiddenWindowsRecord pendingRestores() const { return {pending_, std::nullopt}; }
    // Takes over the restores an earlier run could not finish, for the windows that still
    // exist with the same application and process.
    void resumePendingRestores(const HiddenWindowsRecord& pending);
    // Restores what pendingRestores() holds once the workspace reaches the windows again; true
    // when it did.
    bool finishPendingRestores();
    // Takes over what an earlier run minimized, keeping only the windows that still exist with
    // the same application and process. False when none of them exists any more.
    bool resume(const HiddenWindowsRecord& record);
    // The same for a record whose handles came from another run of the window system, and so
    // mean no window now: each recorded application's process that still runs stands for its
    // windows, and as many of its minimized windows as were recorded, from the top of the stack,
    // are taken for the ones privacy mode minimized. False when none of the processes runs.
    bool takeOver(const HiddenWindowsRecord& record);
    // resumePendingRestores for a record from another run of the window system.
    void takeOverPendingRestores(const HiddenWindowsRecord& pending);
    // Privacy mode has ended: the next hiding notes the focus afresh.
    void forgetFocus();

  private:
    // The instances with this identifier: from the pass's listing during a pass, else afresh.
    std::vector<AppInstance> running(const std::string& bundleID);
    std::vector<AppInstance>& passListing();
    std::vector<std::uint64_t> stackingOrder();
    std::optional<std::uint64_t> focusedWindow();
    // False when no window is visible.
    bool rememberVisible(const std::string& bundleID, const std::vector<AppInstance>& instances);
    void noteMinimized(const AppInstance& instance);
    void noteRestored(const std::vector<std::uint64_t>& windows);
    std::vector<HiddenWindow> visibleWindows(const std::vector<AppInstance>& instances) const;
    void remember(const std::string& bundleID, const std::vector<AppInstance>& instances,
                  std::vector<HiddenWindow> minimized);

    Workspace& workspace_;
    HiddenWindowsRecord record_;
    std::map<std::string, std::vector<HiddenWindow>> pending_;
    bool focusNoted_ = false;

    struct Pass {
        std::optional<std::vector<AppInstance>> listing;
        std::optional<std::vector<std::uint64_t>> stacking;
        std::vector<AppInstance> hides;
    };
    std::optional<Pass> pass_;
};

}  // namespace velvane
