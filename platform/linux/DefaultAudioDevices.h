#pragma once

#include <QAudioDevice>

#include "platform/linux/PulseDefaultDevices.h"

namespace velvane::DefaultAudioDevices {

// The server's default source among Qt's inputs: none when it is not one of them (Qt leaves
// out the monitors of outputs, which a server without a microphone names as its default).
// Qt's own choice when the server named no default.
QAudioDevice input(const PulseDefaultDevices& server);
// The server's default sink among Qt's outputs, in the same way.
QAudioDevice output(const PulseDefaultDevices& server);

}  // namespace velvane::DefaultAudioDevices
