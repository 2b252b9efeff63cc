#include "platform/linux/audio/PulseAudioInput.h"

#include <QCoreApplication>
#include <algorithm>
#include <thread>

#include "platform/linux/audio/PulseAudioEngine.h"
#include "platform/linux/audio/PulsePlayer.h"
#include "platform/linux/audio/PulseSources.h"
#include "platform/linux/audio/SndfileAudioFile.h"
#include "platform/linux/system/DeviceNodeAccess.h"

namespace velvane {

namespace {

bool askTheServer() {
    const PulseConnection connection("velvane-devices");
    const PulseConnection::Lock lock(connection);
    const std::vector<PulseSource> sources = PulseSources::all(connection);
    return std::any_of(sources.begin(), sources.end(),
                       [](const PulseSource& source) { return !source.monitor; });
}

void onGuiThread(std::function<void()> task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

}  // namespace

PulseAudioInput::PulseAudioInput(std::filesystem::path deviceFolder)
    : deviceFolder_(std::move(deviceFolder)) {}

bool PulseAudioInput::serverOffersAMicrophone() {
    const bool offered = askTheServer();
    const std::lock_guard guard(answer_->mutex);
    answer_->offersAMicrophone = offered;
    return offered;
}

bool PulseAudioInput::soundServerAnswers() {
    const PulseConnection connection("velvane-probe");
    const PulseConnection::Lock lock(connection);
    return connection.answered();
}

bool PulseAudioInput::everyCaptureNodeDenied() const {
    return DeviceNodeAccess::deniedForEveryDevice(deviceFolder_,
                                                  DeviceNodeAccess::soundCaptureNodes);
}

AudioAuthorizationStatus PulseAudioInput::authorizationStatus() {
    if (!everyCaptureNodeDenied()) {
        return AudioAuthorizationStatus::authorized;
    }
    std::optional<bool> offered;
    {
        const std::lock_guard guard(answer_->mutex);
        offered = answer_->offersAMicrophone;
    }
    if (!offered) {
        askServer([](bool) {});  // for the next call
        return AudioAuthorizationStatus::notDetermined;
    }
    return *offered ? AudioAuthorizationStatus::authorized : AudioAuthorizationStatus::denied;
}

void PulseAudioInput::requestAccess(std::function<void(bool granted)> completion) {
    if (!everyCaptureNodeDenied()) {
        onGuiThread([completion = std::move(completion)] { completion(true); });
        return;
    }
    askServer(std::move(completion));
}

// One question at a time: whoever asks while one is on its way gets its answer.
void PulseAudioInput::askServer(std::function<void(bool offersAMicrophone)> answered) {
    {
        const std::lock_guard guard(answer_->mutex);
        answer_->waiting.push_back(std::move(answered));
        if (answer_->asking) {
            return;
        }
        answer_->asking = true;
    }
    std::thread([answer = answer_] {
        const bool offered = askTheServer();
        std::vector<std::function<void(bool)>> waiting;
        {
            const std::lock_guard guard(answer->mutex);
            answer->offersAMicrophone = offered;
            answer->asking = false;
            waiting.swap(answer->waiting);
        }
        onGuiThread([waiting = std::move(waiting), offered] {
            for (const auto& tell : waiting) {
                tell(offered);
            }
        });
    }).detach();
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
