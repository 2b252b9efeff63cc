#include "Velvane/privacy/PrivateAppsInspector.h"

#include "Velvane/privacy/ApplicationVisibility.h"

namespace velvane::PrivateAppsInspector {

namespace {

// The same rule as privacy mode's: hidden only while no window of any instance is visible. One
// listing serves every target, since listing the workspace costs far more than searching it.
PrivateAppVisibility visibility(const std::vector<AppInstance>& running, const TargetApp& target) {
    const std::optional<bool> hidden = ApplicationVisibility::isHidden(running, target.bundleID);
    if (!hidden) {
        return PrivateAppVisibility::notRunning;
    }
    return *hidden ? PrivateAppVisibility::hidden : PrivateAppVisibility::visible;
}

}  // namespace

PrivateAppsReport report(Workspace& workspace, const std::vector<TargetApp>& targets) {
    PrivateAppsReport counts;
    const auto running = workspace.runningApplications();
    for (const TargetApp& target : targets) {
        ++counts.totalCount;
        switch (visibility(running, target)) {
            case PrivateAppVisibility::notRunning:
                continue;
            case PrivateAppVisibility::hidden:
                ++counts.hiddenCount;
                break;
            case PrivateAppVisibility::visible:
                ++counts.visibleCount;
                break;
        }
        ++counts.runningCount;
    }
    return counts;
}

std::vector<PrivateAppRow> rows(Workspace& workspace, const std::vector<TargetApp>& targets) {
    std::vector<PrivateAppRow> result;
    result.reserve(targets.size());
    const auto running = workspace.runningApplications();
    for (const TargetApp& target : targets) {
        result.push_back({target.bundleID, target.displayName, visibility(running, target)});
    }
    return result;
}

}  // namespace velvane::PrivateAppsInspector
