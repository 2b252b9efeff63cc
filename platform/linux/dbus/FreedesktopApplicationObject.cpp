#include "platform/linux/dbus/FreedesktopApplicationObject.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace velvane {

bool FreedesktopApplicationObject::callerHasLeft() const {
    if (!calledFromDBus() || connection().interface() == nullptr) {
        return false;
    }
    const QDBusReply<bool> present =
        connection().interface()->isServiceRegistered(message().service());
    return present.isValid() && !present.value();
}

}  // namespace velvane
