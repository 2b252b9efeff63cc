#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace velvane {

// What a hide engine remembers of the current activation, so that another run can take it over.
struct HideEngineRecord {
    bool isActive = false;
    std::vector<std::string> targets;
    std::set<std::string> hiddenByUs;
    // Whether each target that was running at activation was already hidden then.
    std::map<std::string, bool> previousHidden;

    bool operator==(const HideEngineRecord&) const = default;
};

}  // namespace velvane
