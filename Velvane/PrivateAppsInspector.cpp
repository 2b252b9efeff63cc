#include "Velvane/PrivateAppsInspector.h"

#include <algorithm>

namespace velvane::PrivateAppsInspector {

namespace {

// The first running instance in the system's order decides. One listing serves every target,
// since listing the workspace costs far more than searching the list.
PrivateAppVisibility visibility(const std::vector<AppInstance>& running, const TargetApp& target) {
    const auto first = std::find_if(running.begin(), running.end(), [&](const AppInstance& i) {
        return i.bundleID == target.bundleID;
    });
    if (first == running.end()) {
        return PrivateAppVisibility::notRunning;
    }
    return first->isHidden ? PrivateAppVisibility::hidden : PrivateAppVisibility::visible;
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
