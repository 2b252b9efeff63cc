#pragma once

#include "platform/SettingsLinks.h"

namespace velvane::NotificationChecker {

// Opens the settings where notifications can be silenced during a call.
void openFocusSettings(SettingsLinks& links);

}  // namespace velvane::NotificationChecker
