#include "Velvane/PrivateAppsInspector.h"

namespace velvane::PrivateAppsInspector {

namespace {

PrivateAppVisibility visibility(Workspace& workspace, const TargetApp& target) {
    const auto instances = workspace.runningApplications(target.bundleID);
    if (instances.empty()) {
        return PrivateAppVisibility::notRunning;
    }
    return instances.front().isHidden ? PrivateAppVisibility::hidden
                                      : PrivateAppVisibility::visible;
}

}  // namespace

PrivateAppsReport report(Workspace& workspace, const std::vector<TargetApp>& targets) {
    PrivateAppsReport counts;
    for (const TargetApp& target : targets) {
        ++counts.totalCount;
        switch (visibility(workspace, target)) {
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
    for (const TargetApp& target : targets) {
        result.push_back({target.bundleID, target.displayName, visibility(workspace, target)});
    }
    return result;
}

}  // namespace velvane::PrivateAppsInspector
