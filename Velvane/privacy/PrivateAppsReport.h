#pragma once

namespace velvane {

// Counts over a list of private applications; runningCount is visibleCount + hiddenCount.
struct PrivateAppsReport {
    int totalCount = 0;
    int runningCount = 0;
    int visibleCount = 0;
    int hiddenCount = 0;

    bool operator==(const PrivateAppsReport&) const = default;
};

}  // namespace velvane
