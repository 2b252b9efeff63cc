#include "Velvane/privacy/ApplicationVisibility.h"

namespace velvane::ApplicationVisibility {

std::optional<bool> isHidden(const std::vector<AppInstance>& running, const std::string& bundleID) {
    std::optional<bool> hidden;
    for (const AppInstance& instance : running) {
        if (instance.bundleID == bundleID) {
            hidden = hidden.value_or(true) && instance.isHidden;
        }
    }
    return hidden;
}

}  // namespace velvane::ApplicationVisibility
