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

    // Requests only; no result is read.
    virtual void hide(const AppInstance& instance) = 0;
    virtual void unhide(const AppInstance& instance) = 0;
    virtual void activateIgnoringOtherApps(const AppInstance& instance) = 0;

    virtual std::optional<AppInstance> frontmostApplication() = 0;
    virtual std::optional<AppInstance> menuBarOwningApplication() = 0;

    // The observer runs on the GUI thread for every launch, or every activation, until the
    // token is passed to stopObserving.
    virtual Token observeLaunches(Observer observer) = 0;
    virtual Token observeActivations(Observer observer) = 0;
    virtual void stopObserving(Token token) = 0;

    // The installed applications in the order they were found, duplicates included.
    virtual std::vector<InstalledApplication> installedApplications() = 0;
    // The first installed application with this identifier.
    virtual std::optional<InstalledApplication> locateApplication(const std::string& bundleID) = 0;
};

}  // namespace velvane
