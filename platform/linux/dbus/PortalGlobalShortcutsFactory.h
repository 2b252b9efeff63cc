#pragma once

#include <memory>

#include "core/DefaultsDatabase.h"
#include "platform/GlobalShortcutService.h"
#include "platform/SystemLog.h"

namespace velvane {

// Global shortcuts through the desktop's org.freedesktop.portal.GlobalShortcuts portal, over the
// application's session bus connection. Needs a Qt application object; `store` and `log` must
// outlive the service.
std::unique_ptr<GlobalShortcutService> makePortalGlobalShortcuts(DefaultsDatabase& store,
                                                                 SystemLog& log);

}  // namespace velvane
