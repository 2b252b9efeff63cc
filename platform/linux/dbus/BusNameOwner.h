#pragma once

#include <QDBusConnection>
#include <QString>
#include <cstdint>

namespace velvane::BusNameOwner {

// The process that owns the name on the bus; 0 when nobody does or the bus does not say.
std::int64_t processID(const QDBusConnection& bus, const QString& name);

}  // namespace velvane::BusNameOwner
