#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/devices/microphone/MicrophoneMonitor.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeAudioInput.h"
#include "tests/support/fakes/ManualSerialQueue.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/fakes/SampleBuffer.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

using testing::SampleBuffer;
using Lines = std::vector<std::string>;

const SampleBuffer kLoud = SampleBuffer::constant(1, 1024, 0.5f);
const SampleBuffer kSilence = SampleBuffer::constant(1, 1024, 0.0f);

class MicrophoneMonitorTest : public ::testing::Test {
  protected:
    MicrophoneMonitorTest() {
        auto queue = std::make_unique<testing::ManualSerialQueue>();
        audioQueue = queue.get();
        monitor = std::make_unique<MicrophoneMonitor>(input, mainQueue, log, std::move(queue),
                                                      folder.path() / "velvane-mic-test.caf");
    }

    // Runs the audio queue and delivers what it and the tap handed to the GUI thread, until
    // nothing is left to do.
    void settle() {
        do {
            QCoreApplication::sendPostedEvents();
        } while (audioQueue->runAll() > 0);
    }

    testing::FakeAudioEngine& engine() { return *input.engines().back(); }

    void startMetering() {
        monitor->start();
        settle();
    }

    void deliver(const SampleBuffer& buffer) {
        ASSERT_TRUE(engine().deliver(buffer.view()));
        settle();
    }

    void startRecording() {
        startMetering();
        deliver(kLoud);
        monitor->startEcho();
        ASSERT_EQ(monitor->echoPhase(), EchoPhase::recording);
    }

    void startPlaying() {
        startRecording();
        mainQueue.advance(3.0);
        ASSERT_EQ(monitor->echoPhase(), EchoPhase::playing);
    }

    const std::filesystem::path& echoURL() const { return monitor->echoURL(); }

    testing::TemporaryDirectory folder;
    testing::FakeAudioInput input;
    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue{clock};
    testing::RecordingSystemLog log;
    testing::ManualSerialQueue* audioQueue = nullptr;
    std::unique_ptr<MicrophoneMonitor> monitor;
};

TEST_F(MicrophoneMonitorTest, StartsWithNothingKnown) {
    EXPECT_EQ(monitor->level(), 0.0f);
    EXPECT_EQ(monitor->status(), MicStatus::unknown);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::idle);
    EXPECT_EQ(echoURL().filename(), "velvane-mic-test.caf");
    EXPECT_TRUE(input.engines().empty());
}

TEST_F(MicrophoneMonitorTest, AStartedEngineReadsAsSilentUntilItsFirstBuffer) {
    startMetering();
    ASSERT_EQ(input.engines().size(), 1U);
    EXPECT_EQ(monitor->status(), MicStatus::silent);
    EXPECT_TRUE(engine().isRunning());
    EXPECT_EQ(engine().tapBufferSize(), 1024U);
    EXPECT_EQ(engine().tapFormat(), (AudioFormat{1, 48000}));
    EXPECT_EQ(engine().observerCount(), 1U);
}

struct BufferCase {
    std::string name;
    SampleBuffer buffer;
    float level;
    MicStatus status;
};

class MicrophoneBufferTest : public MicrophoneMonitorTest,
                             public ::testing::WithParamInterface<BufferCase> {};

TEST_P(MicrophoneBufferTest, EachBufferSetsTheLevelAndTheStatus) {
    startMetering();
    deliver(GetParam().buffer);
    EXPECT_EQ(monitor->level(), GetParam().level);
    EXPECT_EQ(monitor->status(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MicrophoneBufferTest,
    ::testing::Values(
        BufferCase{"SilenceIsSilent", kSilence, 0.0f, MicStatus::silent},
        BufferCase{"RmsOfFivePercentSaturates", SampleBuffer::constant(1, 1024, 0.05f), 1.0f,
                   MicStatus::working},
        // 0.000999999931 is the sample whose level is exactly 0.02 in 32-bit arithmetic.
        BufferCase{"ExactlyTheThresholdIsSilent", SampleBuffer::constant(1, 1, 0.000999999931f),
                   0.02f, MicStatus::silent},
        BufferCase{"JustAboveTheThresholdIsWorking", SampleBuffer::constant(1, 1, 0.00100000016f),
                   0.0200000033f, MicStatus::working},
        BufferCase{"NoFramesReadAsZero", SampleBuffer::constant(1, 0, 0.0f), 0.0f,
                   MicStatus::silent},
        BufferCase{"OnlyTheFirstChannelCounts",
                   SampleBuffer({std::vector<float>(1024, 0.0f), std::vector<float>(1024, 0.5f)}),
                   0.0f, MicStatus::silent},
        BufferCase{"SoundOnTheFirstOfTwoChannelsIsWorking",
                   SampleBuffer({std::vector<float>(1024, 0.5f), std::vector<float>(1024, 0.0f)}),
                   1.0f, MicStatus::working}),
    testing::CaseName());

TEST_F(MicrophoneMonitorTest, EveryBufferReplacesTheLevelWithoutSmoothing) {
    startMetering();
    deliver(kLoud);
    deliver(SampleBuffer::constant(1, 1024, 0.01f));
    EXPECT_NEAR(monitor->level(), 0.2f, 1e-5);
    deliver(kSilence);
    EXPECT_EQ(monitor->level(), 0.0f);
    EXPECT_EQ(monitor->status(), MicStatus::silent);
}

TEST_F(MicrophoneMonitorTest, ABufferWithoutFloatDataLeavesTheLevel) {
    startMetering();
    deliver(kLoud);
    ASSERT_TRUE(engine().deliver(AudioBuffer{.channels = {}, .frameLength = 1024}));
    settle();
    EXPECT_EQ(monitor->level(), 1.0f);
    EXPECT_EQ(monitor->status(), MicStatus::working);
}

TEST_F(MicrophoneMonitorTest, EveryAssignmentNotifiesEvenWithoutAChange) {
    int levels = 0;
    int statuses = 0;
    QObject::connect(monitor.get(), &MicrophoneMonitor::levelChanged, [&] { ++levels; });
    QObject::connect(monitor.get(), &MicrophoneMonitor::statusChanged, [&] { ++statuses; });
    startMetering();
    deliver(kSilence);
    deliver(kSilence);
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(statuses, 3);
}

TEST_F(MicrophoneMonitorTest, StartingTwiceMakesOneEngine) {
    monitor->start();
    monitor->start();
    settle();
    monitor->start();
    settle();
    EXPECT_EQ(input.engines().size(), 1U);
    EXPECT_EQ(engine().tapInstallCount(), 1U);
}

TEST_F(MicrophoneMonitorTest, StopSetsTheLevelToZeroAndKeepsTheStatus) {
    startMetering();
    deliver(kLoud);
    monitor->stop();
    EXPECT_EQ(monitor->level(), 0.0f);
    EXPECT_EQ(monitor->status(), MicStatus::working);
    EXPECT_EQ(engine().observerCount(), 0U);
    settle();
    EXPECT_FALSE(engine().hasTap());
    EXPECT_FALSE(engine().isRunning());
    EXPECT_EQ(engine().stopCount(), 1U);
}

TEST_F(MicrophoneMonitorTest, StopWithoutARunDoesNothing) {
    int levels = 0;
    QObject::connect(monitor.get(), &MicrophoneMonitor::levelChanged, [&] { ++levels; });
    monitor->stop();
    EXPECT_EQ(levels, 0);
}

TEST_F(MicrophoneMonitorTest, ABufferOnItsWayWhenTheRunStopsIsNotShown) {
    startMetering();
    ASSERT_TRUE(engine().deliver(kLoud.view()));
    monitor->stop();
    settle();
    EXPECT_EQ(monitor->level(), 0.0f);
    EXPECT_EQ(monitor->status(), MicStatus::silent);
}

TEST_F(MicrophoneMonitorTest, ANewRunBuildsANewEngineAndKeepsTheLastStatus) {
    startMetering();
    deliver(kLoud);
    monitor->stop();
    settle();
    startMetering();
    ASSERT_EQ(input.engines().size(), 2U);
    EXPECT_EQ(monitor->status(), MicStatus::working);
    deliver(kSilence);
    EXPECT_EQ(monitor->status(), MicStatus::silent);
}

TEST_F(MicrophoneMonitorTest, DestroyingTheMonitorStopsItsEngine) {
    startMetering();
    ASSERT_TRUE(engine().deliver(kLoud.view()));
    const std::shared_ptr<testing::FakeAudioEngine> running = input.engines().back();
    monitor.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(running->hasTap());
    EXPECT_FALSE(running->isRunning());
    EXPECT_EQ(running->observerCount(), 0U);
}

// Permission.

struct PermissionCase {
    std::string name;
    AudioAuthorizationStatus authorization;
    // The user's answer to the request, when there is one.
    std::optional<bool> answer;
    MicStatus status;
    std::size_t engines;
};

class MicrophonePermissionTest : public MicrophoneMonitorTest,
                                 public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(MicrophonePermissionTest, DecidesWhetherARunStarts) {
    input.setAuthorizationStatus(GetParam().authorization);
    monitor->start();
    if (GetParam().answer) {
        ASSERT_EQ(input.pendingAccessRequests(), 1U);
        settle();
        EXPECT_TRUE(input.engines().empty());
        EXPECT_EQ(monitor->status(), MicStatus::unknown);
        input.answerAccessRequests(*GetParam().answer);
    }
    settle();
    EXPECT_EQ(input.pendingAccessRequests(), 0U);
    EXPECT_EQ(monitor->status(), GetParam().status);
    EXPECT_EQ(input.engines().size(), GetParam().engines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MicrophonePermissionTest,
    ::testing::Values(PermissionCase{"Authorized", AudioAuthorizationStatus::authorized,
                                     std::nullopt, MicStatus::silent, 1},
                      PermissionCase{"Denied", AudioAuthorizationStatus::denied, std::nullopt,
                                     MicStatus::noPermission, 0},
                      PermissionCase{"Restricted", AudioAuthorizationStatus::restricted,
                                     std::nullopt, MicStatus::noPermission, 0},
                      PermissionCase{"NotDeterminedThenGranted",
                                     AudioAuthorizationStatus::notDetermined, true,
                                     MicStatus::silent, 1},
                      PermissionCase{"NotDeterminedThenRefused",
                                     AudioAuthorizationStatus::notDetermined, false,
                                     MicStatus::noPermission, 0},
                      PermissionCase{"AnUnknownAnswerOfTheSystem", AudioAuthorizationStatus::other,
                                     std::nullopt, MicStatus::unavailable, 0}),
    testing::CaseName());

TEST_F(MicrophoneMonitorTest, AnAnswerAfterTheMonitorIsGoneDoesNothing) {
    input.setAuthorizationStatus(AudioAuthorizationStatus::notDetermined);
    monitor->start();
    monitor.reset();
    input.answerAccessRequests(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(input.engines().empty());
}

TEST_F(MicrophoneMonitorTest, RequestPermissionCallsBackOnTheGuiThreadOnceAnswered) {
    int calls = 0;
    monitor->requestPermission([&] { ++calls; });
    settle();
    EXPECT_EQ(calls, 0);
    input.answerAccessRequests(false);
    EXPECT_EQ(calls, 0);
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(monitor->status(), MicStatus::unknown);
    EXPECT_TRUE(input.engines().empty());
}

// Runs that cannot start.

struct UnusableInputCase {
    std::string name;
    AudioFormat format;
};

class MicrophoneNoInputTest : public MicrophoneMonitorTest,
                              public ::testing::WithParamInterface<UnusableInputCase> {};

TEST_P(MicrophoneNoInputTest, ReadsAsNoInputDeviceAndEndsTheRun) {
    input.setInputFormat(GetParam().format);
    startMetering();
    EXPECT_EQ(monitor->status(), MicStatus::noInputDevice);
    EXPECT_FALSE(engine().hasTap());
    EXPECT_EQ(engine().startCount(), 0U);
    EXPECT_EQ(engine().observerCount(), 0U);

    input.setInputFormat({2, 44100});
    startMetering();
    ASSERT_EQ(input.engines().size(), 2U);
    EXPECT_EQ(engine().tapFormat(), (AudioFormat{2, 44100}));
    EXPECT_EQ(monitor->status(), MicStatus::noInputDevice);
    deliver(kLoud);
    EXPECT_EQ(monitor->status(), MicStatus::working);
}

INSTANTIATE_TEST_SUITE_P(Cases, MicrophoneNoInputTest,
                         ::testing::Values(UnusableInputCase{"NoChannels", {0, 48000}},
                                           UnusableInputCase{"NoSampleRate", {1, 0}},
                                           UnusableInputCase{"NegativeSampleRate", {1, -1}},
                                           UnusableInputCase{"Nothing", {0, 0}}),
                         testing::CaseName());

TEST_F(MicrophoneMonitorTest, AnEngineThatCannotStartReadsAsUnavailableAndEndsTheRun) {
    input.setEngineStartError(AudioError{"Connection refused"});
    startMetering();
    EXPECT_EQ(monitor->status(), MicStatus::unavailable);
    EXPECT_EQ(engine().observerCount(), 0U);
    EXPECT_TRUE(log.lines().empty());

    input.setEngineStartError(std::nullopt);
    startMetering();
    EXPECT_EQ(input.engines().size(), 2U);
    EXPECT_TRUE(engine().isRunning());
}

// Configuration changes.

TEST_F(MicrophoneMonitorTest, AConfigurationChangeInstallsTheTapWithTheNewFormat) {
    startMetering();
    engine().setInputFormat({2, 44100});
    engine().changeConfiguration();
    settle();
    EXPECT_EQ(engine().tapInstallCount(), 2U);
    EXPECT_EQ(engine().tapFormat(), (AudioFormat{2, 44100}));
    deliver(kLoud);
    monitor->startEcho();
    ASSERT_EQ(input.recordings().size(), 1U);
    EXPECT_EQ(input.recordings().front().settings, (AudioFormat{2, 44100}));
}

TEST_F(MicrophoneMonitorTest, AConfigurationChangeRestartsAnEngineThatStopped) {
    startMetering();
    engine().stop();
    engine().changeConfiguration();
    settle();
    EXPECT_TRUE(engine().isRunning());
    EXPECT_EQ(engine().startCount(), 3U);
}

TEST_F(MicrophoneMonitorTest, AnInputWithoutAFormatAfterAChangeKeepsTheRunQuietly) {
    startMetering();
    deliver(kLoud);
    engine().setInputFormat({0, 0});
    engine().changeConfiguration();
    settle();
    EXPECT_EQ(engine().tapInstallCount(), 1U);
    EXPECT_EQ(monitor->status(), MicStatus::working);
    monitor->start();
    settle();
    EXPECT_EQ(input.engines().size(), 1U);
    monitor->startEcho();
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::recording);
}

TEST_F(MicrophoneMonitorTest, AConfigurationChangeAfterStopTouchesNothing) {
    startMetering();
    const std::shared_ptr<testing::FakeAudioEngine> first = input.engines().back();
    first->changeConfiguration();
    monitor->stop();
    settle();
    EXPECT_EQ(first->tapInstallCount(), 1U);
    EXPECT_FALSE(first->hasTap());
    EXPECT_FALSE(first->isRunning());
}

TEST_F(MicrophoneMonitorTest, AConfigurationChangeOfAnEarlierEngineLeavesTheNewRunAlone) {
    startMetering();
    const std::shared_ptr<testing::FakeAudioEngine> first = input.engines().back();
    first->changeConfiguration();
    monitor->stop();
    monitor->start();
    settle();
    ASSERT_EQ(input.engines().size(), 2U);
    EXPECT_EQ(first->tapInstallCount(), 1U);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(engine().tapInstallCount(), 1U);
}

// The echo test.

TEST_F(MicrophoneMonitorTest, AFullEchoTestRecordsThreeSecondsPlaysThemAndRemovesTheFile) {
    startRecording();
    EXPECT_TRUE(std::filesystem::exists(echoURL()));
    deliver(kLoud);
    deliver(kLoud);
    mainQueue.advance(2.9);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::recording);
    ASSERT_EQ(input.recordings().size(), 1U);
    EXPECT_EQ(input.recordings().front().location, echoURL());
    EXPECT_EQ(input.recordings().front().settings, (AudioFormat{1, 48000}));
    EXPECT_EQ(input.recordings().front().frames, 2048U);
    EXPECT_FALSE(input.recordings().front().closed);

    mainQueue.advance(0.1);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::playing);
    EXPECT_TRUE(input.recordings().front().closed);
    ASSERT_NE(input.player(), nullptr);
    EXPECT_EQ(input.player()->location(), echoURL());
    EXPECT_EQ(input.player()->volume(), 1.0f);
    EXPECT_TRUE(input.player()->prepared());
    EXPECT_TRUE(input.player()->playing());

    input.player()->finish(true);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::done);
    EXPECT_FALSE(std::filesystem::exists(echoURL()));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MicrophoneMonitorTest, APlaybackThatFailsStillEndsTheTest) {
    startPlaying();
    input.player()->finish(false);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::done);
    EXPECT_FALSE(std::filesystem::exists(echoURL()));
}

TEST_F(MicrophoneMonitorTest, TheStatusStaysFrozenWhileRecordingButTheLevelMoves) {
    startRecording();
    deliver(kSilence);
    EXPECT_EQ(monitor->level(), 0.0f);
    EXPECT_EQ(monitor->status(), MicStatus::working);
    mainQueue.advance(3.0);
    deliver(kSilence);
    EXPECT_EQ(monitor->status(), MicStatus::silent);
}

TEST_F(MicrophoneMonitorTest, StartEchoWithoutARunStartsMeteringAndLeavesThePhase) {
    monitor->startEcho();
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::idle);
    EXPECT_EQ(input.engines().size(), 1U);
    settle();
    EXPECT_TRUE(input.recordings().empty());
    EXPECT_EQ(mainQueue.pendingCount(), 0U);
    monitor->startEcho();
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::recording);
}

TEST_F(MicrophoneMonitorTest, StartEchoBeforeTheTapIsInstalledOnlyStartsMetering) {
    monitor->start();
    monitor->startEcho();
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::idle);
    EXPECT_TRUE(input.recordings().empty());
    settle();
    EXPECT_EQ(input.engines().size(), 1U);
}

TEST_F(MicrophoneMonitorTest, StartEchoWhileRecordingOrPlayingChangesNothing) {
    startRecording();
    monitor->startEcho();
    EXPECT_EQ(input.recordings().size(), 1U);
    EXPECT_EQ(mainQueue.pendingCount(), 1U);
    mainQueue.advance(3.0);
    monitor->startEcho();
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::playing);
    EXPECT_EQ(input.recordings().size(), 1U);
    EXPECT_EQ(input.playersCreated(), 1U);
}

TEST_F(MicrophoneMonitorTest, ASecondTestAfterTheFirstRecordsAfreshAndReplacesThePlayer) {
    startPlaying();
    input.player()->finish(true);
    monitor->startEcho();
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::recording);
    mainQueue.advance(3.0);
    EXPECT_EQ(input.playersCreated(), 2U);
    ASSERT_NE(input.player(), nullptr);
    input.player()->finish(true);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::done);
    EXPECT_EQ(input.recordings().size(), 2U);
}

TEST_F(MicrophoneMonitorTest, StopDuringTheRecordingClosesItAndTheScheduledEndStillPlays) {
    startRecording();
    deliver(kLoud);
    monitor->stop();
    EXPECT_TRUE(input.recordings().front().closed);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::recording);
    settle();
    mainQueue.advance(3.0);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::playing);
    EXPECT_EQ(input.recordings().front().frames, 1024U);
}

TEST_F(MicrophoneMonitorTest, ABufferArrivingAfterTheRecordingIsClosedIsNotWritten) {
    startRecording();
    monitor->stop();
    // The stop has not reached the audio queue yet, so the tap still delivers.
    ASSERT_TRUE(engine().deliver(kLoud.view()));
    settle();
    EXPECT_EQ(input.recordings().front().frames, 0U);
}

TEST_F(MicrophoneMonitorTest, StopDuringPlaybackLetsItPlayToTheEnd) {
    startPlaying();
    monitor->stop();
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::playing);
    ASSERT_NE(input.player(), nullptr);
    input.player()->finish(true);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::done);
}

struct EndedEarlyCase {
    std::string name;
    EchoPhase phase;
};

class MicrophoneEndedEarlyTest : public MicrophoneMonitorTest,
                                 public ::testing::WithParamInterface<EndedEarlyCase> {};

TEST_P(MicrophoneEndedEarlyTest, DestroyingTheMonitorEndsTheTestAndRemovesTheRecording) {
    startRecording();
    if (GetParam().phase == EchoPhase::playing) {
        mainQueue.advance(3.0);
    }
    ASSERT_EQ(monitor->echoPhase(), GetParam().phase);
    const std::filesystem::path location = echoURL();
    monitor.reset();
    mainQueue.advance(3.0);
    EXPECT_EQ(input.player(), nullptr);
    EXPECT_LE(input.playersCreated(), 1U);
    EXPECT_TRUE(input.recordings().front().closed);
    EXPECT_FALSE(std::filesystem::exists(location));
}

INSTANTIATE_TEST_SUITE_P(Cases, MicrophoneEndedEarlyTest,
                         ::testing::Values(EndedEarlyCase{"WhileRecording", EchoPhase::recording},
                                           EndedEarlyCase{"WhilePlaying", EchoPhase::playing}),
                         testing::CaseName());

TEST_F(MicrophoneMonitorTest, AFileThatCannotBeCreatedIsLoggedAndTheTestDoesNotBegin) {
    input.setFileError(AudioError{"Permiso denegado"});
    startMetering();
    monitor->startEcho();
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::idle);
    EXPECT_EQ(log.lines(), Lines{"Velvane echo: error al crear archivo: Permiso denegado"});
    EXPECT_EQ(mainQueue.pendingCount(), 0U);
    EXPECT_FALSE(std::filesystem::exists(echoURL()));
}

TEST_F(MicrophoneMonitorTest, AFileLeftFromAnEarlierTestIsReplaced) {
    std::filesystem::create_directories(echoURL().parent_path());
    { std::ofstream(echoURL()) << "stale"; }
    input.setFileError(AudioError{"No space left on device"});
    startMetering();
    monitor->startEcho();
    EXPECT_FALSE(std::filesystem::exists(echoURL()));
}

struct UnplayableCase {
    std::string name;
    std::optional<AudioError> playerError;
    bool removeRecording;
    std::string line;
};

class MicrophoneUnplayableTest : public MicrophoneMonitorTest,
                                 public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(MicrophoneUnplayableTest, IsLoggedEndsTheTestAndLeavesNoFile) {
    input.setPlayerError(GetParam().playerError);
    startRecording();
    if (GetParam().removeRecording) {
        std::filesystem::remove(echoURL());
    }
    mainQueue.advance(3.0);
    EXPECT_EQ(monitor->echoPhase(), EchoPhase::done);
    EXPECT_EQ(log.lines(), Lines{GetParam().line});
    EXPECT_FALSE(std::filesystem::exists(echoURL()));
    EXPECT_EQ(input.player(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MicrophoneUnplayableTest,
    ::testing::Values(
        UnplayableCase{"UnreadableRecording", AudioError{"Formato de archivo desconocido"}, false,
                       "Velvane echo: error al reproducir: Formato de archivo desconocido"},
        UnplayableCase{"MissingRecording", std::nullopt, true,
                       "Velvane echo: error al reproducir: The file does not exist."}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
