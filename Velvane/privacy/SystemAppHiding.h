#pragma once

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
    // Hidden only when no window of any instance is visible.
    std::optional<bool> isHidden(const std::string& bundleID) override;
    // Minimizes every visible window of every instance. The first hiding after forgetFocus()
    // also notes which window has the focus.
    void hide(const std::string& bundleID) override;
    // Restores the windows it minimized for the application that still exist, in their
    // earlier stacking order, and gives the focus back to the noted window when it is one of
    // them; otherwise the focus stays where it is.
    void unhide(const std::string& bundleID) override;

    const HiddenWindowsRecord& record() const { return record_; }
    // Takes over what an earlier run minimized, keeping only the windows that still exist with
    // the same application and process. False when none of them exists any more.
    bool resume(const HiddenWindowsRecord& record);
    // Privacy mode has ended: the next hiding notes the focus afresh.
    void forgetFocus();

  private:
    std::vector<HiddenWindow> visibleWindows(const std::vector<AppInstance>& instances) const;
    void remember(const std::string& bundleID, const std::vector<AppInstance>& instances,
                  std::vector<HiddenWindow> minimized);

    Workspace& workspace_;
    HiddenWindowsRecord record_;
    bool focusNoted_ = false;
};

}  // namespace velvane
