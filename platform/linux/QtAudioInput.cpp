/*
 * Answers whether the microphone may be used and makes the engines, files and players for
 * recording and replaying. The one server_ object made by the constructor is shared with the
 * engines and players, so they and the permission check ask the same source for the default
 * devices. The status is worked out afresh on each call, and requestAccess only delivers that
 * answer later.
 */
#include "platform/linux/QtAudioInput.h"

#include <QCoreApplication>
#include <QMediaDevices>

#include "platform/linux/CaptureDeviceAccess.h"
#include "platform/linux/DefaultAudioDevices.h"
#include "platform/linux/QtAudioEngine.h"
#include "platform/linux/QtAudioPlayer.h"
#include "platform/linux/SndfileAudioFile.h"

namespace velvane {

QtAudioInput::QtAudioInput(std::filesystem::path deviceFolder)
    : deviceFolder_(std::move(deviceFolder)), server_(std::make_shared<PulseDefaultDevices>()) {
    // Qt's connection to the sound server is made by its first user and lives on that
    // user's thread; this makes it the GUI thread rather than an engine's audio thread.
    QMediaDevices::audioInputs();
}

AudioAuthorizationStatus QtAudioInput::authorizationStatus() {
    // A default input settles the question without a look at the device nodes. Without one, the
    // answer is still authorized unless the nodes are denied, so authorized does not promise a
    // microphone.
    if (!DefaultAudioDevices::input(*server_).isNull()) {
        return AudioAuthorizationStatus::authorized;
    }
    return CaptureDeviceAccess::deniedForEveryDevice(deviceFolder_)
               ? AudioAuthorizationStatus::denied
               : AudioAuthorizationStatus::authorized;
}

void QtAudioInput::requestAccess(std::function<void(bool granted)> completion) {
    // The answer is fixed before the call is queued; a change of devices before `completion` runs
    // does not alter it.
    const bool granted = authorizationStatus() == AudioAuthorizationStatus::authorized;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completion = std::move(completion), granted] { completion(granted); },
        Qt::QueuedConnection);
}

std::shared_ptr<AudioEngine> QtAudioInput::createEngine() {
    return std::make_shared<QtAudioEngine>(server_);
}

AudioInput::FileResult QtAudioInput::createFileForWriting(const std::filesystem::path& location,
                                                          const AudioFormat& settings) {
    return SndfileAudioFile::create(location, settings);
}

AudioInput::PlayerResult QtAudioInput::createPlayer(const std::filesystem::path& location) {
    return QtAudioPlayer::create(location, server_);
}

}  // namespace velvane
