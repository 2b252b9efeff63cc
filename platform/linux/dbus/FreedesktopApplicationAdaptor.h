#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace velvane {

// The org.freedesktop.Application interface through which launchers, and later starts of the
// application, ask the running instance to show itself. It has no actions and opens no files:
// each request only activates it.
class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

  public:
    FreedesktopApplicationAdaptor(QObject* parent, std::function<void()> onActivate);

  public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData);

  private:
    std::function<void()> onActivate_;
};

}  // namespace velvane
