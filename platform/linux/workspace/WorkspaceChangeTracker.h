#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/AppInstance.h"

namespace velvane {

// Tells launches and activations from successive listings of the running instances: a launch
// is an instance (application ID and process) that appears, or a listed one that gains a
// window or shows again a window that was minimized (a window manager may show one without
// giving it the focus); an activation is the active window passing to another instance.
class WorkspaceChangeTracker {
  public:
    // Takes the listing the next changes are measured against.
    void start(const std::vector<AppInstance>& instances, std::optional<std::uint64_t> active);

    // The instances of this listing that are launches, in its order.
    std::vector<AppInstance> launches(const std::vector<AppInstance>& instances);
    // The instance that became active, when the active window passed to another instance.
    std::optional<AppInstance> activation(const std::vector<AppInstance>& instances,
                                          std::optional<std::uint64_t> active);

    // The last active window of a listed instance seen, while it is still listed.
    std::optional<std::uint64_t> lastForeignFocus(const std::vector<AppInstance>& instances) const;

    // The listed instance that has this window.
    static std::optional<AppInstance> owning(const std::vector<AppInstance>& instances,
                                             std::optional<std::uint64_t> window);

  private:
    using InstanceKey = std::pair<std::optional<std::string>, std::int64_t>;

    static InstanceKey keyOf(const AppInstance& instance);

    static bool showsAgain(const AppInstance& instance, const std::set<std::uint64_t>& minimized);
    void noteMinimized(const std::vector<AppInstance>& instances);

    // The windows each instance had at the last listing looked at for launches, and those of
    // them that were minimized.
    std::map<InstanceKey, std::set<std::uint64_t>> knownWindows_;
    std::set<std::uint64_t> minimizedWindows_;
    std::optional<InstanceKey> activeInstance_;
    std::optional<std::uint64_t> lastForeignFocus_;
};

}  // namespace velvane
