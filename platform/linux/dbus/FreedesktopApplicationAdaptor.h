#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "platform/SingleInstanceRequests.h"
#include "platform/linux/dbus/FreedesktopApplicationObject.h"

namespace velvane {

// The org.freedesktop.Application interface through which launchers, and later starts of the
// application, ask the running instance to show itself or to run an action. It opens no files:
// Open only activates it. A request whose caller has left the bus by the time it is handled is
// dropped: the later start that sent it gave up waiting and said that nothing would happen.
class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

  public:
    FreedesktopApplicationAdaptor(FreedesktopApplicationObject* parent,
                                  SingleInstanceRequests requests);

  public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData);

  private:
    FreedesktopApplicationObject* object_;
    SingleInstanceRequests requests_;
};

}  // namespace velvane
