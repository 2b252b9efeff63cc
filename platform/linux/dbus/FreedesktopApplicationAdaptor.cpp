#include "platform/linux/dbus/FreedesktopApplicationAdaptor.h"

namespace velvane {

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(QObject* parent,
                                                             SingleInstanceRequests requests)
    : QDBusAbstractAdaptor(parent), requests_(std::move(requests)) {}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap&) {
    if (requests_.onActivate) {
        requests_.onActivate();
    }
}

void FreedesktopApplicationAdaptor::Open(const QStringList&, const QVariantMap&) {
    Activate({});
}

void FreedesktopApplicationAdaptor::ActivateAction(const QString& actionName, const QVariantList&,
                                                   const QVariantMap&) {
    if (requests_.onAction) {
        requests_.onAction(actionName.toStdString());
    }
}

}  // namespace velvane
