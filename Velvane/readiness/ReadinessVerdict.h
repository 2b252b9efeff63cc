#pragma once

namespace velvane {

// A device check's verdict as the readiness list sees it.
struct ReadinessVerdict {
    bool evaluated = false;
    bool ok = false;

    bool operator==(const ReadinessVerdict&) const = default;
};

}  // namespace velvane
