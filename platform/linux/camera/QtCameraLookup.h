#pragma once

#include <QByteArray>
#include <QCameraDevice>
#include <optional>
#include <set>
#include <string>

namespace velvane::QtCameraLookup {

// The entry of Qt Multimedia's camera list to make a QCamera from for the camera of this name:
// the newest one that is not `stale`. Qt's list can keep entries of cameras that are gone, and
// Qt numbers its entries in the order they came. Called on the GUI thread, where Qt keeps
// that list.
std::optional<QCameraDevice> newest(const std::string& name, const std::set<QByteArray>& stale);
bool usable(const QCameraDevice& camera, const std::set<QByteArray>& stale);
// The identifiers of Qt's entries for cameras of this name.
std::set<QByteArray> entriesNamed(const std::string& name);

}  // namespace velvane::QtCameraLookup
