// The camera manager and its preview on Qt Multimedia over a real PipeWire with WirePlumber:
// cameras made in the server with PipeWire's test-pattern source, and cameras of the
// velvane-test-camera program, whose frames have a red left half and a blue right half.
#include <QImage>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Velvane/devices/camera/CameraPreviewManager.h"
#include "Velvane/panel/CameraPreviewView.h"
#include "Velvane/runtime/QtMainQueue.h"
#include "Velvane/runtime/ThreadSerialQueue.h"
#include "platform/linux/camera/QtCaptureDevices.h"
#include "tests/support/harness/GLibCriticals.h"
#include "tests/support/harness/PipeWireHarness.h"
#include "tests/support/harness/PipeWireTestCamera.h"
#include "tests/support/harness/SuitePipeWire.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane {
namespace {

using namespace std::chrono_literals;
using testing::GLibCriticals;
using testing::PipeWireTestCamera;
using testing::waitUntil;

constexpr auto kDeadline = 20s;
constexpr int kStressRuns = 40;
constexpr int kParallelSessions = 3;
constexpr int kParallelRuns = 40;

bool isRed(const QColor& color) {
    return color.red() > 200 && color.green() < 60 && color.blue() < 60;
}

bool isBlue(const QColor& color) {
    return color.blue() > 200 && color.red() < 60 && color.green() < 60;
}

// Whether the picture has a red left half and a blue right half.
bool redLeftBlueRight(const QImage& picture) {
    if (picture.isNull()) {
        return false;
    }
    const int middle = picture.height() / 2;
    return isRed(picture.pixelColor(picture.width() / 8, middle)) &&
           isBlue(picture.pixelColor(picture.width() * 7 / 8, middle));
}

// One PipeWire for the whole program, also when its tests are repeated: Qt Multimedia and
// GStreamer keep their connections to the first PipeWire they reach, and the cameras of the
// process are followed for as long as it runs, as in the application. A critical that GLib or
// GStreamer logs on the way fails the test it comes in, or the program when it comes last.
class CameraPipeWireEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        GLibCriticals::watch();
        testing::SuitePipeWire::start(PipeWireTestCamera::pipeWirePluginInstalled()
                                          ? std::nullopt
                                          : std::optional<std::string>("gstreamer1.0-pipewire"));
    }
    void TearDown() override {
        EXPECT_THAT(GLibCriticals::take(), ::testing::IsEmpty());
        testing::SuitePipeWire::stop();
    }
};

[[maybe_unused]] ::testing::Environment* const kPipeWire =
    ::testing::AddGlobalTestEnvironment(new CameraPipeWireEnvironment);

class CameraPipeWireTest : public ::testing::Test {
  protected:
    static testing::PipeWireHarness* harness() { return testing::SuitePipeWire::harness(); }

    void SetUp() override {
        if (!testing::SuitePipeWire::skipReason().empty()) {
            GTEST_SKIP() << testing::SuitePipeWire::skipReason();
        }
        ASSERT_NE(harness(), nullptr) << testing::SuitePipeWire::startError();
        ASSERT_TRUE(harness()->sessionManagerAlive()) << harness()->logs();
        manager = std::make_unique<CameraPreviewManager>(
            devices, mainQueue,
            std::make_unique<ThreadSerialQueue>(QStringLiteral("app.velvane.camera.session")));
        view.setSession(manager->cameraSession());
        frameToken = manager->session().observeFrames([this](const QImage& frame) {
            if (!frame.isNull()) {
                ++frames;
            }
        });
    }

    void TearDown() override {
        if (manager) {
            manager->session().stopObservingFrames(frameToken);
            manager->stop();
            waitUntil([this] { return !manager->session().isRunning(); }, kDeadline);
        }
        view.setSession(nullptr);
        manager.reset();
        EXPECT_THAT(GLibCriticals::take(), ::testing::IsEmpty());
    }

    std::unique_ptr<PipeWireTestCamera> testPatternCamera(const std::string& name,
                                                          const std::string& description) {
        return PipeWireTestCamera::testPatternNode(*harness(), name, description);
    }
    std::unique_ptr<PipeWireTestCamera> programCamera(const std::string& name,
                                                      const std::string& description) {
        return PipeWireTestCamera::program(*harness(), VELVANE_TEST_CAMERA_PATH, name, description);
    }

    std::vector<std::string> cameraNames() {
        std::vector<std::string> names;
        for (const CameraListEntry& entry : CameraPreviewManager::availableCameras(devices)) {
            names.push_back(entry.name);
        }
        return names;
    }

    bool listed(const std::string& name) {
        return waitUntil(
            [&] {
                const std::vector<std::string> names = cameraNames();
                return std::find(names.begin(), names.end(), name) != names.end();
            },
            kDeadline);
    }

    // Starts the camera and waits for frames at the preview.
    ::testing::AssertionResult startAndPreview(const std::optional<std::string>& deviceID) {
        const int before = frames;
        manager->start(deviceID);
        if (!waitUntil([&] { return frames >= before + 3 && !view.frame().isNull(); }, kDeadline)) {
            return ::testing::AssertionFailure() << "no frames reached the preview";
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult stopCamera() {
        manager->stop();
        if (!waitUntil([&] { return !manager->session().isRunning(); }, kDeadline)) {
            return ::testing::AssertionFailure() << "the session kept running";
        }
        return ::testing::AssertionSuccess();
    }

    // Takes a photo and waits for it to be stored; false when none came.
    bool takePhoto() {
        manager->capture();
        bool stored = false;
        const QMetaObject::Connection connection = QObject::connect(
            manager.get(), &CameraPreviewManager::capturedPhotoChanged, [&] { stored = true; });
        const bool arrived = waitUntil([&] { return stored; }, kDeadline);
        QObject::disconnect(connection);
        return arrived;
    }

    QtCaptureDevices devices;
    QtMainQueue mainQueue;
    std::unique_ptr<CameraPreviewManager> manager;
    CameraPreviewView view;
    CaptureSession::FrameToken frameToken = 0;
    int frames = 0;
};

TEST_F(CameraPipeWireTest, ListsTheTestPatternCameraByItsName) {
    const auto camera = testPatternCamera("velvane-test-camera", "Velvane Test Camera");
    ASSERT_TRUE(listed("Velvane Test Camera")) << harness()->logs();
    const std::vector<CameraListEntry> cameras = CameraPreviewManager::availableCameras(devices);
    ASSERT_EQ(cameras.size(), 1U);
    EXPECT_EQ(cameras.front().id, "velvane-test-camera") << "the node name";
    EXPECT_EQ(cameras.front().name, "Velvane Test Camera");
}

TEST_F(CameraPipeWireTest, TheTestPatternCameraPreviewsAndTakesAJpegPhoto) {
    const auto camera = testPatternCamera("velvane-test-camera", "Velvane Test Camera");
    ASSERT_TRUE(listed("Velvane Test Camera"));
    ASSERT_TRUE(startAndPreview(std::nullopt)) << harness()->logs();
    EXPECT_EQ(manager->status(), CameraStatus::available);
    EXPECT_EQ(manager->activeDeviceID(), "velvane-test-camera");

    ASSERT_TRUE(takePhoto());
    const QByteArray data = *manager->capturedData();
    EXPECT_TRUE(data.startsWith("\xff\xd8\xff")) << "not JPEG";
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(data, "JPEG"));
    EXPECT_EQ(decoded.size(), view.frame().size());
    ASSERT_TRUE(manager->capturedPhoto().has_value());
    EXPECT_EQ(manager->capturedPhoto()->size(), decoded.size());
}

TEST_F(CameraPipeWireTest, ThePhotoIsThePictureUnmirroredWhileThePreviewIsMirrored) {
    const auto camera = programCamera("velvane-program-camera", "Velvane Program Camera");
    ASSERT_TRUE(listed("Velvane Program Camera"));
    manager->setMirrored(true);
    ASSERT_TRUE(startAndPreview("velvane-program-camera"));
    EXPECT_TRUE(redLeftBlueRight(view.frame()));
    ASSERT_TRUE(takePhoto());
    EXPECT_TRUE(redLeftBlueRight(*manager->capturedPhoto()));
}

TEST_F(CameraPipeWireTest, AStoredCameraThatIsGoneFallsBackToTheOneThere) {
    const auto camera = programCamera("velvane-program-camera", "Velvane Program Camera");
    ASSERT_TRUE(listed("Velvane Program Camera"));
    ASSERT_TRUE(startAndPreview("unplugged-camera"));
    EXPECT_EQ(manager->activeDeviceID(), "velvane-program-camera");
}

TEST_F(CameraPipeWireTest, SwitchesCamerasWhileRunningWithoutStopping) {
    const auto first = programCamera("velvane-program-camera", "Velvane Program Camera");
    const auto second = testPatternCamera("velvane-test-camera", "Velvane Test Camera");
    ASSERT_TRUE(listed("Velvane Program Camera"));
    ASSERT_TRUE(listed("Velvane Test Camera"));
    ASSERT_TRUE(startAndPreview("velvane-program-camera"));
    ASSERT_TRUE(redLeftBlueRight(view.frame()));

    manager->start("velvane-test-camera");
    EXPECT_TRUE(waitUntil(
        [&] {
            return manager->activeDeviceID() == std::optional<std::string>("velvane-test-camera");
        },
        kDeadline));
    EXPECT_TRUE(waitUntil([&] { return !view.frame().isNull() && !redLeftBlueRight(view.frame()); },
                          kDeadline))
        << "the preview kept showing the first camera";
    EXPECT_TRUE(manager->session().isRunning());
    ASSERT_TRUE(takePhoto());
    EXPECT_FALSE(redLeftBlueRight(*manager->capturedPhoto()));
}

TEST_F(CameraPipeWireTest, WithoutACameraNothingRuns) {
    EXPECT_EQ(CameraPreviewManager::availableCameras(devices), std::vector<CameraListEntry>{});
    manager->start(std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return manager->status() == CameraStatus::noCameraFound; }));
    EXPECT_FALSE(manager->session().isRunning());
    manager->capture();
    EXPECT_EQ(manager->capturedPhoto(), std::nullopt);
}

TEST_F(CameraPipeWireTest, ACameraUnpluggedWhileRunningEndsTheRunAndRunsAgainWhenBack) {
    auto camera = programCamera("velvane-program-camera", "Velvane Program Camera");
    ASSERT_TRUE(listed("Velvane Program Camera"));
    ASSERT_TRUE(startAndPreview(std::nullopt));

    camera->unplug();
    EXPECT_TRUE(waitUntil([&] { return !manager->session().isRunning(); }, kDeadline));
    EXPECT_TRUE(waitUntil([&] { return view.frame().isNull(); }, kDeadline));
    EXPECT_EQ(manager->status(), CameraStatus::available);
    std::optional<std::optional<QByteArray>> photo;
    manager->capturePhoto([&](std::optional<QByteArray> data) { photo = std::move(data); });
    ASSERT_TRUE(photo.has_value()) << "answered at once";
    EXPECT_EQ(*photo, std::nullopt);

    ASSERT_TRUE(waitUntil([&] { return cameraNames().empty(); }, kDeadline));
    manager->start("velvane-program-camera");
    EXPECT_TRUE(waitUntil([&] { return manager->status() == CameraStatus::noCameraFound; }));

    camera = programCamera("velvane-program-camera", "Velvane Program Camera");
    ASSERT_TRUE(listed("Velvane Program Camera"));
    ASSERT_TRUE(startAndPreview("velvane-program-camera"));
    EXPECT_EQ(manager->status(), CameraStatus::available);
    EXPECT_TRUE(takePhoto());
}

TEST_F(CameraPipeWireTest, AccessIsGrantedOnTheGuiThreadAfterTheRequestReturns) {
    EXPECT_EQ(devices.authorizationStatus(), CameraAuthorizationStatus::authorized);
    std::optional<bool> answer;
    devices.requestAccess([&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, kDeadline));
    EXPECT_EQ(answer, true);
}

// A camera run again and again, with photos taken, and asked for and dropped, on the way.
TEST_F(CameraPipeWireTest, SurvivesStartingAndStoppingTheCameraManyTimes) {
    const auto camera = programCamera("velvane-program-camera", "Velvane Program Camera");
    ASSERT_TRUE(listed("Velvane Program Camera"));
    for (int run = 0; run < kStressRuns; ++run) {
        ASSERT_TRUE(startAndPreview("velvane-program-camera")) << "run " << run;
        if (run % 4 == 0) {
            ASSERT_TRUE(takePhoto()) << "run " << run;
            ASSERT_TRUE(redLeftBlueRight(*manager->capturedPhoto())) << "run " << run;
        } else {
            manager->capture();
        }
        ASSERT_TRUE(stopCamera()) << "run " << run;
    }
}

// A camera of PipeWire's own, closed while a photo is being encoded, in several sessions at
// once: the stopped camera's frames were still converted and encoded after PipeWire had taken
// their memory back, which crashed the process inside GStreamer's jpegenc or videoconvert.
TEST_F(CameraPipeWireTest, SurvivesClosingCamerasWhilePhotosAreTaken) {
    // PipeWire's own test-pattern node stops sending frames after a hundred or so runs.
    const auto camera = programCamera("velvane-program-camera", "Velvane Program Camera");
    ASSERT_TRUE(listed("Velvane Program Camera"));
    std::vector<std::unique_ptr<CameraPreviewManager>> managers;
    std::vector<int> frameCounts(kParallelSessions, 0);
    for (int index = 0; index < kParallelSessions; ++index) {
        managers.push_back(std::make_unique<CameraPreviewManager>(
            devices, mainQueue,
            std::make_unique<ThreadSerialQueue>(QStringLiteral("app.velvane.camera.session"))));
        managers.back()->session().observeFrames([&frameCounts, index](const QImage& frame) {
            if (!frame.isNull()) {
                ++frameCounts[static_cast<std::size_t>(index)];
            }
        });
    }
    const auto all = [&](const std::function<bool(CameraPreviewManager&, int)>& holds) {
        for (int index = 0; index < kParallelSessions; ++index) {
            if (!holds(*managers[static_cast<std::size_t>(index)], index)) {
                return false;
            }
        }
        return true;
    };
    for (int run = 0; run < kParallelRuns; ++run) {
        const std::vector<int> before = frameCounts;
        for (auto& each : managers) {
            each->start("velvane-program-camera");
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                return all([&](CameraPreviewManager&, int index) {
                    const auto slot = static_cast<std::size_t>(index);
                    return frameCounts[slot] > before[slot];
                });
            },
            kDeadline))
            << "run " << run;
        for (auto& each : managers) {
            each->capture();
        }
        for (auto& each : managers) {
            each->stop();
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                return all([](CameraPreviewManager& m, int) { return !m.session().isRunning(); });
            },
            kDeadline))
            << "run " << run;
    }
    managers.clear();
    ASSERT_TRUE(startAndPreview("velvane-program-camera"));
    EXPECT_TRUE(takePhoto());
}

}  // namespace
}  // namespace velvane
