#include "Velvane/readiness/NotificationChecker.h"

#include "platform/SettingsAddresses.h"

namespace velvane::NotificationChecker {

void openFocusSettings(SettingsLinks& links) {
    links.open(SettingsAddresses::focus);
}

}  // namespace velvane::NotificationChecker
