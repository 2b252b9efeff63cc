#include "platform/linux/dbus/FreedesktopApplicationAdaptor.h"

namespace velvane {

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(FreedesktopApplicationObject* parent,
                                                             SingleInstanceRequests requests)
    : QDBusAbstractAdaptor(parent), object_(parent), requests_(std::move(requests)) {}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap&) {
    if (requests_.onActivate && !object_->callerHasLeft()) {
        requests_.onActivate();
    }
}

void FreedesktopApplicationAdaptor::Open(const QStringList&, const QVariantMap&) {
    Activate({});
}

void FreedesktopApplicationAdaptor::ActivateAction(const QString& actionName, const QVariantList&,
                                                   const QVariantMap&) {
    if (requests_.onAction && !object_->callerHasLeft()) {
        requests_.onAction(actionName.toStdString());
    }
}

}  // namespace velvane
