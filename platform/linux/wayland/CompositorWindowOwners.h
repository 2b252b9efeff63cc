#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/wayland/CompositorWindow.h"
#include "platform/linux/xdg/ApplicationIdResolver.h"
#include "platform/linux/xdg/ApplicationIdentity.h"
#include "platform/linux/xdg/DesktopEntryLocale.h"
#include "platform/linux/xdg/DesktopEntrySnapshot.h"

namespace velvane {

// The application each window of one listing belongs to: a transient window its parent's, else
// the one its hints match by the desktop-entry rules, in which the application the compositor
// names counts as one more hint; else the compositor's name for it.
class CompositorWindowOwners {
  public:
    // `preferred`: the applications a window that matches several equally well is taken for.
    CompositorWindowOwners(const std::vector<CompositorWindow>& windows,
                           const DesktopEntrySnapshot& index, DesktopEntryLocale locale,
                           std::set<std::string> preferred = {});

    // None for a window that names no application.
    std::optional<ApplicationIdentity> owner(const CompositorWindow& window, int depth = 0) const;

  private:
    std::optional<ApplicationIdentity> ownIdentity(const CompositorWindow& window) const;

    const DesktopEntrySnapshot& index_;
    DesktopEntryLocale locale_;
    ApplicationIdResolver resolver_;
    std::map<std::uint64_t, const CompositorWindow*> byId_;
};

}  // namespace velvane
