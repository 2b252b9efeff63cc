#pragma once

#include <QObject>

#include <QtQml/qqmlregistration.h>

#include "Velvane/devices/microphone/EchoPhase.h"

// The echo test's phase as the views name it, e.g. EchoTest.EchoPhase.recording: QML reaches
// enumerators that begin in lower case only through their enumeration's name.
namespace velvane::QmlEchoTest {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(velvane::EchoTest)
QML_NAMED_ELEMENT(EchoTest)
}  // namespace velvane::QmlEchoTest
