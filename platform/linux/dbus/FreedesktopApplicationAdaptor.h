#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "platform/SingleInstanceRequests.h"

namespace velvane {

// The org.freedesktop.Application interface through which launchers, and later starts of the
// application, ask the running instance to show itself or to run an action. It opens no files:
// Open only activates it.
class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

  public:
    FreedesktopApplicationAdaptor(QObject* parent, SingleInstanceRequests requests);

  public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData);

  private:
    SingleInstanceRequests requests_;
};

}  // namespace velvane
