#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/wayland/CompositorWindow.h"
#include "platform/linux/wayland/kwin/KWinWindowIds.h"
#include "platform/linux/wayland/kwin/KWinWindowReport.h"

namespace velvane {

// KWin's windows as the script last reported them, in the workspace's terms.
class KWinWindowList {
  public:
    void update(const KWinWindowReport& report);
    // Forgets every window, as when KWin has gone.
    void clear();

    const std::vector<CompositorWindow>& windows() const { return windows_; }
    std::optional<std::uint64_t> active() const { return active_; }
    // KWin's ID of a window of the latest report; none for any other handle.
    std::optional<std::string> internalIdOf(std::uint64_t handle) const;
    // The handle of a window ever reported, gone or not.
    std::optional<std::uint64_t> handleOf(const std::string& internalId) const;

  private:
    CompositorWindow converted(const KWinReportedWindow& window);

    KWinWindowIds ids_;
    std::vector<CompositorWindow> windows_;
    std::optional<std::uint64_t> active_;
};

}  // namespace velvane
