#pragma once

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "Velvane/devices/microphone/EchoPhase.h"
#include "Velvane/devices/microphone/MicStatus.h"
#include "Velvane/devices/microphone/MicrophoneSharedState.h"
#include "Velvane/runtime/BackgroundQueue.h"
#include "platform/AudioInput.h"
#include "platform/MainQueue.h"
#include "platform/SystemLog.h"

namespace velvane {

// Tells whether the microphone works: while it runs it taps the default input's first
// channel, turns every buffer into a level from 0 to 1 and decides from it whether the input
// is working or silent. On request it records three seconds of the input and plays them back.
// Lives on the GUI thread; engine work runs on its audio queue and levels are computed on the
// tap's audio thread, and both hand their results back to the GUI thread.
class MicrophoneMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(float level READ level NOTIFY levelChanged)
    Q_PROPERTY(velvane::MicrophoneCheck::MicStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(velvane::EchoTest::EchoPhase echoPhase READ echoPhase NOTIFY echoPhaseChanged)

  public:
    // The label of the audio queue the application gives the monitor.
    static constexpr const char* audioQueueLabel = "app.velvane.microphone";
    static constexpr const char* echoFileName = "velvane-mic-test.caf";
    static constexpr std::uint32_t tapBufferSize = 1024;
    static constexpr float workingThreshold = 0.02f;
    static constexpr double echoRecordingSeconds = 3.0;

    // `echoURL` is where the echo test records; it lies in a folder only the user can reach.
    MicrophoneMonitor(AudioInput& audioInput, MainQueue& mainQueue, SystemLog& systemLog,
                      std::unique_ptr<BackgroundQueue> audioQueue, std::filesystem::path echoURL,
                      QObject* parent = nullptr);
    MicrophoneMonitor(const MicrophoneMonitor&) = delete;
    MicrophoneMonitor& operator=(const MicrophoneMonitor&) = delete;
    ~MicrophoneMonitor() override;

    float level() const { return level_; }
    MicStatus status() const { return status_; }
    EchoPhase echoPhase() const { return echoPhase_; }
    const std::filesystem::path& echoURL() const { return echoURL_; }

    // Starts metering, asking for permission first if the user has not decided yet.
    void start();
    // Ends the metering run, if there is one; the status and the echo test are left alone.
    void stop();
    // Records three seconds of the input, then plays them back. Without a metering run it
    // starts one instead, and the test is begun by a later call.
    void startEcho();
    // Asks for microphone access; `completion` runs on the GUI thread once the user answered.
    void requestPermission(std::function<void()> completion);

    // The echo player's end of playback.
    void audioPlayerDidFinishPlaying(bool successfully);

  signals:
    void levelChanged();
    void statusChanged();
    void echoPhaseChanged();

  private:
    using RunID = MicrophoneSharedState::RunID;

    // Runs what the audio queue and the tap handed over to the GUI thread, in order.
    Q_INVOKABLE void drainInbox();

    struct ConfigObserver {
        std::shared_ptr<AudioEngine> engine;
        AudioEngine::ObserverToken token;
    };

    void setLevel(float level);
    void setStatus(MicStatus status);
    void setEchoPhase(EchoPhase phase);

    void startMetering();
    void observeConfigurationChanges(const std::shared_ptr<AudioEngine>& engine, RunID run);
    void resetRun();
    void clearConfigObserver();
    void finishEcho();

    // On the GUI thread, with the results of the audio queue and the tap.
    void runStarted(RunID run);
    void runFailed(RunID run, MicStatus status);
    void showLevel(RunID run, float level);

    // Off the GUI thread these touch nothing of the monitor but the shared state; `monitor` is
    // used only inside the tasks they post back to it.
    using WeakState = std::weak_ptr<MicrophoneSharedState>;
    // On the audio queue.
    static void startRun(const WeakState& weak, MicrophoneMonitor* monitor,
                         const std::shared_ptr<AudioEngine>& engine, RunID run);
    static void reinstallTap(const WeakState& weak, MicrophoneMonitor* monitor, RunID run);
    static bool installTap(const WeakState& weak, MicrophoneMonitor* monitor, AudioEngine& engine,
                           RunID run);
    // On the tap's audio thread.
    static void process(const WeakState& weak, MicrophoneMonitor* monitor,
                        const AudioBuffer& buffer, RunID run);

    AudioInput& audioInput_;
    MainQueue& mainQueue_;
    SystemLog& systemLog_;
    std::filesystem::path echoURL_;

    float level_ = 0;
    MicStatus status_ = MicStatus::unknown;
    EchoPhase echoPhase_ = EchoPhase::idle;

    std::unique_ptr<BackgroundQueue> audioQueue_;
    std::shared_ptr<MicrophoneSharedState> shared_;
    std::optional<ConfigObserver> configObserver_;
    std::unique_ptr<AudioPlayer> player_;
};

}  // namespace velvane
