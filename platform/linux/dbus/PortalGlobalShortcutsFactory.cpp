#include "platform/linux/dbus/PortalGlobalShortcutsFactory.h"

#include <QDBusConnection>

#include "platform/linux/dbus/PortalGlobalShortcuts.h"

namespace velvane {

std::unique_ptr<GlobalShortcutService> makePortalGlobalShortcuts(DefaultsDatabase& store,
                                                                 SystemLog& log) {
    return std::make_unique<PortalGlobalShortcuts>(QDBusConnection::sessionBus(), store, log);
}

}  // namespace velvane
