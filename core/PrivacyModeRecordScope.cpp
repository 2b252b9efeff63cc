#include "core/PrivacyModeRecordScope.h"

#include <algorithm>
#include <iterator>

namespace velvane::PrivacyModeRecordScope {

std::set<std::string> applicationsOutside(const PrivacyModeRecord& record,
                                          const std::set<std::string>& applications) {
    std::set<std::string> named(record.engine.targets.begin(), record.engine.targets.end());
    named.insert(record.engine.hiddenByUs.begin(), record.engine.hiddenByUs.end());
    for (const auto& [bundleID, wasHidden] : record.engine.previousHidden) {
        named.insert(bundleID);
    }
    for (const auto& [bundleID, windows] : record.hidden.windows) {
        named.insert(bundleID);
    }
    std::set<std::string> outside;
    std::set_difference(named.begin(), named.end(), applications.begin(), applications.end(),
                        std::inserter(outside, outside.end()));
    return outside;
}

PrivacyModeRecord limitedTo(const PrivacyModeRecord& record,
                            const std::set<std::string>& applications) {
    const auto outside = [&](const std::string& bundleID) {
        return !applications.contains(bundleID);
    };
    PrivacyModeRecord limited = record;
    std::erase_if(limited.engine.targets, outside);
    std::erase_if(limited.engine.hiddenByUs, outside);
    std::erase_if(limited.engine.previousHidden,
                  [&](const auto& entry) { return outside(entry.first); });
    std::erase_if(limited.hidden.windows, [&](const auto& entry) { return outside(entry.first); });
    return limited;
}

}  // namespace velvane::PrivacyModeRecordScope
