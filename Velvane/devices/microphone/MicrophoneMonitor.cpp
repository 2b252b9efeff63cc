#include "Velvane/devices/microphone/MicrophoneMonitor.h"

#include <QPointer>
#include <string>
#include <system_error>
#include <variant>

#include "Velvane/devices/microphone/MicrophoneLevel.h"

namespace velvane {

namespace {

bool usable(const AudioFormat& format) {
    return format.channelCount > 0 && format.sampleRate > 0;
}

void removeFile(const std::filesystem::path& location) {
    std::error_code ignored;
    std::filesystem::remove(location, ignored);
}

}  // namespace

MicrophoneMonitor::MicrophoneMonitor(AudioInput& audioInput, MainQueue& mainQueue,
                                     SystemLog& systemLog,
                                     std::unique_ptr<BackgroundQueue> audioQueue,
                                     std::filesystem::path echoURL, QObject* parent)
    : QObject(parent),
      audioInput_(audioInput),
      mainQueue_(mainQueue),
      systemLog_(systemLog),
      echoURL_(std::move(echoURL)),
      audioQueue_(std::move(audioQueue)),
      shared_(std::make_shared<MicrophoneSharedState>(*this, *audioQueue_)) {}

MicrophoneMonitor::~MicrophoneMonitor() {
    shared_->detach();
    clearConfigObserver();
    shared_->takeRecording();
    player_.reset();
    // A test cut short leaves nothing behind; its scheduled end dies with the monitor.
    if (echoPhase_ == EchoPhase::recording || echoPhase_ == EchoPhase::playing) {
        removeFile(echoURL_);
    }
    if (std::shared_ptr<AudioEngine> engine = shared_->endRun()) {
        audioQueue_->async([engine] {
            engine->removeTap();
            engine->stop();
        });
    }
    // Runs what is still queued, the engine's stop included, before the thread ends.
    audioQueue_.reset();
}

void MicrophoneMonitor::drainInbox() {
    for (const MicrophoneSharedState::Task& task : shared_->takeInbox()) {
        task();
    }
}

void MicrophoneMonitor::setLevel(float level) {
    level_ = level;
    emit levelChanged();
}

void MicrophoneMonitor::setStatus(MicStatus status) {
    status_ = status;
    emit statusChanged();
}

void MicrophoneMonitor::setEchoPhase(EchoPhase phase) {
    echoPhase_ = phase;
    emit echoPhaseChanged();
}

void MicrophoneMonitor::start() {
    switch (audioInput_.authorizationStatus()) {
        case AudioAuthorizationStatus::restricted:
        case AudioAuthorizationStatus::denied:
            setStatus(MicStatus::noPermission);
            return;
        case AudioAuthorizationStatus::notDetermined: {
            const WeakState weak = shared_;
            audioInput_.requestAccess([weak, this](bool granted) {
                if (const auto shared = weak.lock()) {
                    shared->postToMonitor([this, granted] {
                        if (granted) {
                            startMetering();
                        } else {
                            setStatus(MicStatus::noPermission);
                        }
                    });
                }
            });
            return;
        }
        case AudioAuthorizationStatus::authorized:
            startMetering();
            return;
        case AudioAuthorizationStatus::other:
            setStatus(MicStatus::unavailable);
            return;
    }
}

void MicrophoneMonitor::requestPermission(std::function<void()> completion) {
    const WeakState weak = shared_;
    audioInput_.requestAccess([weak, completion = std::move(completion)](bool) {
        if (const auto shared = weak.lock()) {
            shared->postToMonitor(completion);
        }
    });
}

void MicrophoneMonitor::startMetering() {
    if (shared_->running()) {
        return;
    }
    const std::shared_ptr<AudioEngine> engine = audioInput_.createEngine();
    const RunID run = shared_->beginRun(engine);
    observeConfigurationChanges(engine, run);
    const WeakState weak = shared_;
    shared_->postToAudioQueue([weak, this, engine, run] { startRun(weak, this, engine, run); });
}

void MicrophoneMonitor::observeConfigurationChanges(const std::shared_ptr<AudioEngine>& engine,
                                                    RunID run) {
    const WeakState weak = shared_;
    const AudioEngine::ObserverToken token = engine->observeConfigurationChanges([weak, this, run] {
        if (const auto shared = weak.lock()) {
            shared->postToAudioQueue([weak, this, run] { reinstallTap(weak, this, run); });
        }
    });
    configObserver_ = ConfigObserver{engine, token};
}

void MicrophoneMonitor::resetRun() {
    const std::shared_ptr<AudioEngine> engine = shared_->endRun();
    clearConfigObserver();
}

void MicrophoneMonitor::clearConfigObserver() {
    if (!configObserver_) {
        return;
    }
    configObserver_->engine->stopObserving(configObserver_->token);
    configObserver_.reset();
}

void MicrophoneMonitor::startRun(const WeakState& weak, MicrophoneMonitor* monitor,
                                 const std::shared_ptr<AudioEngine>& engine, RunID run) {
    const auto shared = weak.lock();
    if (!shared || !shared->attached()) {
        return;
    }
    if (!installTap(weak, monitor, *engine, run)) {
        shared->postToMonitor(
            [monitor, run] { monitor->runFailed(run, MicStatus::noInputDevice); });
        return;
    }
    if (engine->start()) {
        shared->postToMonitor([monitor, run] { monitor->runFailed(run, MicStatus::unavailable); });
        return;
    }
    shared->postToMonitor([monitor, run] { monitor->runStarted(run); });
}

void MicrophoneMonitor::reinstallTap(const WeakState& weak, MicrophoneMonitor* monitor, RunID run) {
    const auto shared = weak.lock();
    if (!shared) {
        return;
    }
    // A run that has ended, or the engine of an earlier run, is left alone.
    if (const std::shared_ptr<AudioEngine> engine = shared->engineOf(run)) {
        installTap(weak, monitor, *engine, run);
    }
}

bool MicrophoneMonitor::installTap(const WeakState& weak, MicrophoneMonitor* monitor,
                                   AudioEngine& engine, RunID run) {
    const auto shared = weak.lock();
    const AudioFormat format = engine.inputFormat();
    if (!shared || !usable(format)) {
        return false;
    }
    engine.removeTap();
    shared->setTapFormat(format);
    engine.installTap(tapBufferSize, format, [weak, monitor, run](const AudioBuffer& buffer) {
        process(weak, monitor, buffer, run);
    });
    if (!engine.isRunning()) {
        engine.start();
    }
    return true;
}

void MicrophoneMonitor::process(const WeakState& weak, MicrophoneMonitor* monitor,
                                const AudioBuffer& buffer, RunID run) {
    const auto shared = weak.lock();
    if (!shared) {
        return;
    }
    if (!buffer.channels.empty() && buffer.channels.front() != nullptr) {
        const float level =
            MicrophoneLevel::fromSamples({buffer.channels.front(), buffer.frameLength});
        shared->postToMonitor([monitor, run, level] { monitor->showLevel(run, level); });
    }
    shared->appendToRecording(run, buffer);
}

void MicrophoneMonitor::runStarted(RunID run) {
    if (shared_->isCurrentRun(run) && status_ == MicStatus::unknown) {
        setStatus(MicStatus::silent);
    }
}

void MicrophoneMonitor::runFailed(RunID run, MicStatus status) {
    if (!shared_->isCurrentRun(run)) {
        return;
    }
    setStatus(status);
    resetRun();
}

void MicrophoneMonitor::showLevel(RunID run, float level) {
    // Buffers still on their way when their run ended are not shown.
    if (!shared_->isCurrentRun(run)) {
        return;
    }
    setLevel(level);
    if (echoPhase_ != EchoPhase::recording) {
        setStatus(level > workingThreshold ? MicStatus::working : MicStatus::silent);
    }
}

void MicrophoneMonitor::stop() {
    if (!shared_->running()) {
        return;
    }
    const std::shared_ptr<AudioEngine> engine = shared_->endRun();
    shared_->takeRecording();
    clearConfigObserver();
    shared_->postToAudioQueue([engine] {
        engine->removeTap();
        engine->stop();
    });
    setLevel(0);
}

void MicrophoneMonitor::startEcho() {
    if (echoPhase_ == EchoPhase::recording || echoPhase_ == EchoPhase::playing) {
        return;
    }
    const std::optional<AudioFormat> format = shared_->tapFormat();
    if (!shared_->running() || !format) {
        start();
        return;
    }
    removeFile(echoURL_);
    AudioInput::FileResult created = audioInput_.createFileForWriting(echoURL_, *format);
    if (const auto* error = std::get_if<AudioError>(&created)) {
        systemLog_.write("Velvane echo: error al crear archivo: " + error->localizedDescription);
        shared_->takeRecording();
        setEchoPhase(EchoPhase::idle);
        return;
    }
    shared_->setRecording(std::move(std::get<std::unique_ptr<AudioFile>>(created)));
    setEchoPhase(EchoPhase::recording);
    mainQueue_.after(echoRecordingSeconds, this, [this] { finishEcho(); });
}

void MicrophoneMonitor::finishEcho() {
    shared_->takeRecording();
    AudioInput::PlayerResult created = audioInput_.createPlayer(echoURL_);
    if (const auto* error = std::get_if<AudioError>(&created)) {
        systemLog_.write("Velvane echo: error al reproducir: " + error->localizedDescription);
        // A recording that cannot be played is not kept either.
        removeFile(echoURL_);
        setEchoPhase(EchoPhase::done);
        return;
    }
    std::unique_ptr<AudioPlayer> player =
        std::move(std::get<std::unique_ptr<AudioPlayer>>(created));
    const QPointer<MicrophoneMonitor> guard(this);
    player->setFinishHandler([guard](bool successfully) {
        if (guard) {
            guard->audioPlayerDidFinishPlaying(successfully);
        }
    });
    player->setVolume(1.0f);
    player->prepareToPlay();
    player->play();
    player_ = std::move(player);
    setEchoPhase(EchoPhase::playing);
}

void MicrophoneMonitor::audioPlayerDidFinishPlaying(bool) {
    removeFile(echoURL_);
    setEchoPhase(EchoPhase::done);
}

}  // namespace velvane
