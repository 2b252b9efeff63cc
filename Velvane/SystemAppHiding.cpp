#include "Velvane/SystemAppHiding.h"

namespace velvane {

SystemAppHiding::SystemAppHiding(Workspace& workspace) : workspace_(workspace) {}

bool SystemAppHiding::isRunning(const std::string& bundleID) {
    return !workspace_.runningApplications(bundleID).empty();
}

std::optional<bool> SystemAppHiding::isHidden(const std::string& bundleID) {
    const auto instances = workspace_.runningApplications(bundleID);
    if (instances.empty()) {
        return std::nullopt;
    }
    return instances.front().isHidden;
}

void SystemAppHiding::hide(const std::string& bundleID) {
    for (const AppInstance& instance : workspace_.runningApplications(bundleID)) {
        workspace_.hide(instance);
    }
}

void SystemAppHiding::unhide(const std::string& bundleID) {
    for (const AppInstance& instance : workspace_.runningApplications(bundleID)) {
        workspace_.unhide(instance);
        workspace_.activateIgnoringOtherApps(instance);
    }
}

}  // namespace velvane
