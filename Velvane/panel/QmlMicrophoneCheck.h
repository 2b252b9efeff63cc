#pragma once

#include <QObject>

#include <QtQml/qqmlregistration.h>

#include "Velvane/devices/microphone/MicStatus.h"

// The microphone status as the views name it, e.g. MicrophoneCheck.MicStatus.working: QML reaches
// enumerators that begin in lower case only through their enumeration's name.
namespace velvane::QmlMicrophoneCheck {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(velvane::MicrophoneCheck)
QML_NAMED_ELEMENT(MicrophoneCheck)
}  // namespace velvane::QmlMicrophoneCheck
