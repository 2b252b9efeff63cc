#pragma once

#include <QObject>

namespace velvane {

// The namespace carries the enumeration's meta-object, so that the views can name its values.
namespace MicrophoneCheck {
Q_NAMESPACE

// What the microphone check knows about the default input.
enum class MicStatus { working, silent, noPermission, noInputDevice, unavailable, unknown };
Q_ENUM_NS(MicStatus)

}  // namespace MicrophoneCheck

using MicrophoneCheck::MicStatus;

}  // namespace velvane
