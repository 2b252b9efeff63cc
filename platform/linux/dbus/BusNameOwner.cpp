#include "platform/linux/dbus/BusNameOwner.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace velvane::BusNameOwner {

std::int64_t processID(const QDBusConnection& bus, const QString& name) {
    QDBusConnectionInterface* daemon = bus.interface();
    if (daemon == nullptr) {
        return 0;
    }
    const QDBusReply<uint> owner = daemon->servicePid(name);
    return owner.isValid() ? static_cast<std::int64_t>(owner.value()) : 0;
}

}  // namespace velvane::BusNameOwner
