/*
 * Turns the default names the sound server gives into Qt device objects. Both functions ask the
 * server anew, then look the name up in Qt's current list, so they may block while the server
 * answers.
 */
#include "platform/linux/DefaultAudioDevices.h"

#include <QList>
#include <QMediaDevices>

namespace velvane::DefaultAudioDevices {

namespace {

QAudioDevice named(const std::string& name, const QList<QAudioDevice>& devices,
                   const QAudioDevice& fallback) {
    // An empty name also stands for a server that could not be asked. Only this case takes the
    // fallback; a name that Qt does not list gives a null device, which callers must check for.
    if (name.empty()) {
        return fallback;
    }
    for (const QAudioDevice& device : devices) {
        if (device.id().toStdString() == name) {
            return device;
        }
    }
    return {};
}

}  // namespace

QAudioDevice input(const PulseDefaultDevices& server) {
    return named(server.defaultSource(), QMediaDevices::audioInputs(),
                 QMediaDevices::defaultAudioInput());
}

QAudioDevice output(const PulseDefaultDevices& server) {
    return named(server.defaultSink(), QMediaDevices::audioOutputs(),
                 QMediaDevices::defaultAudioOutput());
}

}  // namespace velvane::DefaultAudioDevices
