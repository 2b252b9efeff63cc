#pragma once

#include "core/AppHiding.h"
#include "platform/Workspace.h"

namespace velvane {

// Hides and shows applications by identifier over every running instance in the workspace.
class SystemAppHiding : public AppHiding {
  public:
    explicit SystemAppHiding(Workspace& workspace);

    bool isRunning(const std::string& bundleID) override;
    // The hidden state of the first instance in the system's order.
    std::optional<bool> isHidden(const std::string& bundleID) override;
    void hide(const std::string& bundleID) override;
    // Shows each instance and brings it to the front, so the last one ends frontmost.
    void unhide(const std::string& bundleID) override;

  private:
    Workspace& workspace_;
};

}  // namespace velvane
