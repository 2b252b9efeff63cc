#include "platform/linux/dbus/FreedesktopApplicationAdaptor.h"

namespace velvane {

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(QObject* parent,
                                                             std::function<void()> onActivate)
    : QDBusAbstractAdaptor(parent), onActivate_(std::move(onActivate)) {}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap&) {
    onActivate_();
}

void FreedesktopApplicationAdaptor::Open(const QStringList&, const QVariantMap&) {
    onActivate_();
}

void FreedesktopApplicationAdaptor::ActivateAction(const QString&, const QVariantList&,
                                                   const QVariantMap&) {
    onActivate_();
}

}  // namespace velvane
