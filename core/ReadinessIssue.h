#pragma once

#include <string>

#include "core/LocKey.h"
#include "core/ReadinessStatus.h"

namespace velvane {

// One line of the readiness issues list; its id is the raw value of its key.
struct ReadinessIssue {
    ReadinessIssue(LocKey issueKey, ReadinessStatus issueSeverity)
        : id(rawValue(issueKey)), key(issueKey), severity(issueSeverity) {}

    std::string id;
    LocKey key;
    ReadinessStatus severity;

    bool operator==(const ReadinessIssue&) const = default;
};

}  // namespace velvane
