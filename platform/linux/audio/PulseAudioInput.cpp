#include "platform/linux/audio/PulseAudioInput.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/linux/audio/PulseAudioEngine.h"
#include "platform/linux/audio/PulsePlayer.h"
#include "platform/linux/audio/PulseSources.h"
#include "platform/linux/audio/SndfileAudioFile.h"
#include "platform/linux/system/DeviceNodeAccess.h"

namespace velvane {

PulseAudioInput::PulseAudioInput(std::filesystem::path deviceFolder)
    : deviceFolder_(std::move(deviceFolder)) {}

bool PulseAudioInput::serverOffersAMicrophone() {
    bool ready = false;
    if (connection_) {
        const PulseConnection::Lock lock(*connection_);
        ready = connection_->ready();
    }
    if (!ready) {
        connection_ = std::make_unique<PulseConnection>("velvane-devices");
    }
    const PulseConnection::Lock lock(*connection_);
    const std::vector<PulseSource> sources = PulseSources::all(*connection_);
    return std::any_of(sources.begin(), sources.end(),
                       [](const PulseSource& source) { return !source.monitor; });
}

AudioAuthorizationStatus PulseAudioInput::authorizationStatus() {
    if (serverOffersAMicrophone()) {
        return AudioAuthorizationStatus::authorized;
    }
    return DeviceNodeAccess::deniedForEveryDevice(deviceFolder_,
                                                  DeviceNodeAccess::soundCaptureNodes)
               ? AudioAuthorizationStatus::denied
               : AudioAuthorizationStatus::authorized;
}

void PulseAudioInput::requestAccess(std::function<void(bool granted)> completion) {
    const bool granted = authorizationStatus() == AudioAuthorizationStatus::authorized;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completion = std::move(completion), granted] { completion(granted); },
        Qt::QueuedConnection);
}

std::shared_ptr<AudioEngine> PulseAudioInput::createEngine() {
    return std::make_shared<PulseAudioEngine>();
}

AudioInput::FileResult PulseAudioInput::createFileForWriting(const std::filesystem::path& location,
                                                             const AudioFormat& settings) {
    return SndfileAudioFile::create(location, settings);
}

AudioInput::PlayerResult PulseAudioInput::createPlayer(const std::filesystem::path& location) {
    return PulsePlayer::create(location);
}

}  // namespace velvane
