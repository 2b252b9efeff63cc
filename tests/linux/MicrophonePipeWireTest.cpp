// The microphone monitor on a real PipeWire with WirePlumber and pipewire-pulse: a virtual
// microphone fed through a FIFO, and a null sink whose monitor hears the echo playback.
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "Velvane/devices/microphone/MicrophoneMonitor.h"
#include "Velvane/runtime/QtMainQueue.h"
#include "Velvane/runtime/ThreadSerialQueue.h"
#include "platform/linux/audio/PulseAudioInput.h"
#include "platform/linux/xdg/XdgDirectories.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/PipeWireHarness.h"
#include "tests/support/harness/PipeWireTestMicrophone.h"
#include "tests/support/harness/PulseModule.h"
#include "tests/support/harness/SuitePipeWire.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane {
namespace {

using namespace std::chrono_literals;
using testing::PipeWireTestMicrophone;

constexpr auto kDeadline = 15s;
constexpr double kRate = 48000;

// The names of the server's sources, as pactl lists them.
std::vector<std::string> sourceNames(const testing::PipeWireHarness& harness) {
    std::vector<std::string> names;
    std::istringstream lines(harness.run({"pactl", "list", "short", "sources"}).standardOutput);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string index;
        std::string name;
        if (fields >> index >> name) {
            names.push_back(name);
        }
    }
    return names;
}

bool onlyMonitors(const std::vector<std::string>& names) {
    return std::all_of(names.begin(), names.end(),
                       [](const std::string& name) { return name.ends_with(".monitor"); });
}

// Root mean square of each 1024-sample window of a mono recording.
std::vector<double> windowLevels(const std::vector<float>& samples) {
    std::vector<double> levels;
    for (std::size_t start = 0; start + 1024 <= samples.size(); start += 1024) {
        double sum = 0;
        for (std::size_t i = start; i < start + 1024; ++i) {
            sum += double{samples[i]} * samples[i];
        }
        levels.push_back(std::sqrt(sum / 1024));
    }
    return levels;
}

std::vector<float> readRawFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    return samples;
}

class MicrophonePipeWireTest : public ::testing::Test {
  protected:
    // Qt keeps its connection to the first sound server it reaches, so one server serves
    // every test of the program.
    static void SetUpTestSuite() { testing::SuitePipeWire::start(); }

    static void TearDownTestSuite() { testing::SuitePipeWire::stop(); }

    static testing::PipeWireHarness* harness() { return testing::SuitePipeWire::harness(); }

    void SetUp() override {
        if (!testing::SuitePipeWire::skipReason().empty()) {
            GTEST_SKIP() << testing::SuitePipeWire::skipReason();
        }
        ASSERT_NE(harness(), nullptr) << testing::SuitePipeWire::startError();
        ASSERT_TRUE(harness()->sessionManagerAlive()) << harness()->logs();
        audioInput = std::make_unique<PulseAudioInput>();
    }

    void TearDown() override {
        monitor.reset();
        if (harness()) {
            EXPECT_TRUE(harness()->sessionManagerAlive()) << harness()->logs();
        }
    }

    std::unique_ptr<PipeWireTestMicrophone> microphone(const std::string& name,
                                                       std::uint32_t channels = 1,
                                                       std::uint32_t rate = 48000) {
        auto made = std::make_unique<PipeWireTestMicrophone>(*harness(), name, channels, rate);
        EXPECT_TRUE(made->makeDefault()) << harness()->logs();
        return made;
    }

    void makeMonitor() {
        const auto folder = XdgDirectories::privateRuntimeDirectory();
        ASSERT_TRUE(folder.has_value());
        monitor = std::make_unique<MicrophoneMonitor>(
            *audioInput, mainQueue, log,
            std::make_unique<ThreadSerialQueue>(MicrophoneMonitor::audioQueueLabel),
            *folder / MicrophoneMonitor::echoFileName);
        QObject::connect(monitor.get(), &MicrophoneMonitor::levelChanged, [this] { ++levels; });
    }

    ::testing::AssertionResult waitForStatus(MicStatus status) {
        if (testing::waitUntil([&] { return monitor->status() == status; }, kDeadline)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the status is " << static_cast<int>(monitor->status()) << " at level "
               << monitor->level() << " after " << levels << " buffers; the server says\n"
               << harness()->run({"pactl", "info"}).standardOutput
               << harness()->run({"pactl", "list", "short", "sources"}).standardOutput;
    }

    // Waits for this many more buffers than have been shown so far.
    bool waitForBuffers(int count) {
        const int target = levels + count;
        return testing::waitUntil([&] { return levels >= target; }, kDeadline);
    }

    std::unique_ptr<PulseAudioInput> audioInput;
    QtMainQueue mainQueue;
    testing::RecordingSystemLog log;
    std::unique_ptr<MicrophoneMonitor> monitor;
    int levels = 0;
};

TEST_F(MicrophonePipeWireTest, ASineOnTheDefaultInputReadsAsWorkingAtFullLevel) {
    const auto mic = microphone("velvane_sine_mic");
    mic->speak(0.5f);
    EXPECT_EQ(audioInput->authorizationStatus(), AudioAuthorizationStatus::authorized);
    makeMonitor();
    monitor->start();
    ASSERT_TRUE(testing::waitUntil(
        [&] { return monitor->status() == MicStatus::working && monitor->level() == 1.0f; },
        kDeadline));
    monitor->stop();
    EXPECT_EQ(monitor->level(), 0.0f);
    EXPECT_EQ(monitor->status(), MicStatus::working);
}

TEST_F(MicrophonePipeWireTest, SilenceReadsAsSilentWhileBuffersKeepComing) {
    const auto mic = microphone("velvane_quiet_mic");
    makeMonitor();
    monitor->start();
    ASSERT_TRUE(waitForBuffers(20));
    EXPECT_EQ(monitor->status(), MicStatus::silent);
    EXPECT_EQ(monitor->level(), 0.0f);

    mic->speak(0.5f);
    EXPECT_TRUE(waitForStatus(MicStatus::working));
}

TEST_F(MicrophonePipeWireTest, TheEngineDeliversBuffersOf1024FramesOnAnAudioThread) {
    const auto mic = microphone("velvane_stereo_mic", 2, 44100);
    mic->speak(0.25f);
    const std::shared_ptr<AudioEngine> engine = audioInput->createEngine();
    ASSERT_EQ(engine->inputFormat(), (AudioFormat{2, 44100}));

    struct Seen {
        std::mutex mutex;
        std::vector<std::pair<std::size_t, std::uint32_t>> shapes;
        bool onTheGuiThread = false;
    } seen;
    QThread* gui = QThread::currentThread();
    engine->installTap(1024, {2, 44100}, [&](const AudioBuffer& buffer) {
        const std::lock_guard lock(seen.mutex);
        seen.shapes.emplace_back(buffer.channels.size(), buffer.frameLength);
        seen.onTheGuiThread = seen.onTheGuiThread || QThread::currentThread() == gui;
    });
    ASSERT_EQ(engine->start(), std::nullopt);
    EXPECT_TRUE(engine->isRunning());
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            const std::lock_guard lock(seen.mutex);
            return seen.shapes.size() >= 10;
        },
        kDeadline));
    engine->removeTap();
    engine->stop();
    EXPECT_FALSE(engine->isRunning());
    const std::lock_guard lock(seen.mutex);
    for (const auto& shape : seen.shapes) {
        EXPECT_EQ(shape, (std::pair<std::size_t, std::uint32_t>{2, 1024}));
    }
    EXPECT_FALSE(seen.onTheGuiThread);
}

TEST_F(MicrophonePipeWireTest, TheEngineReportsANewDefaultInputAndItsRemoval) {
    const auto first = microphone("velvane_steady_mic");
    const std::shared_ptr<AudioEngine> engine = audioInput->createEngine();
    std::atomic<int> changes = 0;
    const AudioEngine::ObserverToken token =
        engine->observeConfigurationChanges([&] { ++changes; });

    auto second = microphone("velvane_new_mic", 2, 44100);
    ASSERT_TRUE(testing::waitUntil([&] { return changes > 0; }, kDeadline));
    EXPECT_EQ(engine->inputFormat(), (AudioFormat{2, 44100}));

    const int before = changes;
    second.reset();
    ASSERT_TRUE(testing::waitUntil([&] { return changes > before; }, kDeadline));
    engine->stopObserving(token);
}

TEST_F(MicrophonePipeWireTest, AFullEchoTestRecordsThreeSecondsAndPlaysThemIntoTheOutput) {
    const testing::PulseModule sink(*harness(),
                                    {"module-null-sink", "sink_name=velvane_echo_sink"});
    harness()->runOrThrow({"pactl", "set-default-sink", "velvane_echo_sink"});
    ASSERT_TRUE(testing::waitUntil(
        [] {
            return harness()->run({"pactl", "get-default-sink"}).standardOutput ==
                   "velvane_echo_sink\n";
        },
        kDeadline));
    const std::filesystem::path heard = harness()->folder() / "heard.raw";
    testing::ChildProcess::Options options;
    options.log = harness()->folder() / "parecord.log";
    testing::ChildProcess listener(
        {"parecord", "--device=velvane_echo_sink.monitor", "--raw", "--format=float32le",
         "--rate=48000", "--channels=1", "--latency-msec=20", heard.string()},
        options);

    const auto mic = microphone("velvane_echo_mic");
    mic->speak(0.5f);
    makeMonitor();
    monitor->start();
    ASSERT_TRUE(waitForStatus(MicStatus::working));
    monitor->startEcho();
    ASSERT_EQ(monitor->echoPhase(), EchoPhase::recording);
    ASSERT_TRUE(
        testing::waitUntil([&] { return monitor->echoPhase() == EchoPhase::playing; }, kDeadline));

    SF_INFO info{};
    SNDFILE* recording = sf_open(monitor->echoURL().c_str(), SFM_READ, &info);
    ASSERT_NE(recording, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples(static_cast<std::size_t>(info.frames));
    sf_readf_float(recording, samples.data(), info.frames);
    sf_close(recording);
    EXPECT_EQ(info.format, SF_FORMAT_CAF | SF_FORMAT_FLOAT);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_NEAR(static_cast<double>(info.frames), 3.0 * kRate, 0.25 * kRate);
    const std::vector<double> recorded = windowLevels(samples);
    ASSERT_FALSE(recorded.empty());
    EXPECT_NEAR(recorded[recorded.size() / 2], 0.5 / std::sqrt(2.0), 0.05);

    ASSERT_TRUE(
        testing::waitUntil([&] { return monitor->echoPhase() == EchoPhase::done; }, kDeadline));
    EXPECT_FALSE(std::filesystem::exists(monitor->echoURL()));
    EXPECT_TRUE(log.lines().empty());
    monitor->stop();

    listener.stop();
    const std::vector<double> played = windowLevels(readRawFloats(heard));
    const auto loudWindows =
        std::count_if(played.begin(), played.end(), [](double level) { return level > 0.2; });
    // Most of the three seconds reached the output.
    EXPECT_GT(static_cast<double>(loudWindows) * 1024, 2.5 * kRate);
}

TEST_F(MicrophonePipeWireTest, ANewDefaultInputTakesOverTheRunningTap) {
    const auto quiet = microphone("velvane_first_mic");
    makeMonitor();
    monitor->start();
    ASSERT_TRUE(waitForBuffers(10));
    ASSERT_EQ(monitor->status(), MicStatus::silent);

    const auto loud = microphone("velvane_second_mic", 2, 44100);
    loud->speak(0.5f);
    EXPECT_TRUE(waitForStatus(MicStatus::working));
    EXPECT_TRUE(testing::waitUntil([&] { return monitor->level() == 1.0f; }, kDeadline));
}

TEST_F(MicrophonePipeWireTest, AnInputUnpluggedWhileRunningLeavesTheRunToTheNextDevice) {
    auto first = microphone("velvane_unplugged_mic");
    first->speak(0.5f);
    makeMonitor();
    monitor->start();
    ASSERT_TRUE(waitForStatus(MicStatus::working));

    first.reset();
    ASSERT_TRUE(
        testing::waitUntil([] { return onlyMonitors(sourceNames(*harness())); }, kDeadline));
    const auto next = microphone("velvane_plugged_mic");
    EXPECT_TRUE(waitForStatus(MicStatus::silent));
    EXPECT_TRUE(waitForBuffers(10));
}

TEST_F(MicrophonePipeWireTest, WithoutAnyInputTheMonitorReadsNoInputDevice) {
    ASSERT_TRUE(
        testing::waitUntil([] { return onlyMonitors(sourceNames(*harness())); }, kDeadline));
    EXPECT_EQ(audioInput->authorizationStatus(), AudioAuthorizationStatus::authorized);
    makeMonitor();
    monitor->start();
    EXPECT_TRUE(waitForStatus(MicStatus::noInputDevice));

    const std::shared_ptr<AudioEngine> engine = audioInput->createEngine();
    EXPECT_EQ(engine->inputFormat(), (AudioFormat{0, 0}));
    EXPECT_NE(engine->start(), std::nullopt);
    EXPECT_FALSE(engine->isRunning());
}

TEST_F(MicrophonePipeWireTest, AnAccessRequestIsAnsweredOnTheGuiThreadAfterItReturns) {
    bool returned = false;
    std::optional<bool> granted;
    bool answeredAfterReturn = false;
    bool onTheGuiThread = false;
    audioInput->requestAccess([&](bool answer) {
        granted = answer;
        answeredAfterReturn = returned;
        onTheGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    returned = true;
    EXPECT_FALSE(granted.has_value());
    ASSERT_TRUE(testing::waitUntil([&] { return granted.has_value(); }, kDeadline));
    EXPECT_TRUE(*granted);
    EXPECT_TRUE(answeredAfterReturn);
    EXPECT_TRUE(onTheGuiThread);
}

}  // namespace
}  // namespace velvane
