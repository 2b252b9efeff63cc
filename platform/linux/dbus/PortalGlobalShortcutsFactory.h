#pragma once

#include <memory>

#include "core/DefaultsDatabase.h"
#include "platform/GlobalShortcutService.h"
#include "platform/SystemLog.h"

namespace velvane {

// Whether the desktop's portal on the session bus offers org.freedesktop.portal.GlobalShortcuts
// (asked with a short time limit).
bool globalShortcutsPortalAvailable();

// Global shortcuts through that portal, over the application's session bus connection. Needs a
// Qt application object; `store` and `log` must outlive the service.
std::unique_ptr<GlobalShortcutService> makePortalGlobalShortcuts(DefaultsDatabase& store,
                                                                 SystemLog& log);

}  // namespace velvane
