#include <QBuffer>
#include <QImage>
#include <QVariant>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velvane/devices/camera/CameraPreviewManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeCaptureDevices.h"
#include "tests/support/fakes/ManualSerialQueue.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"

namespace velvane {
namespace {

using Log = std::vector<std::string>;

const CaptureDevice kBuiltIn{"built-in", "Integrated Camera"};
const CaptureDevice kUsb{"usb-1", "USB Camera"};
const CaptureDevice kDesk{"usb-2", "Desk Camera"};

// A picture with a red left half and a blue right half, encoded as `format` ("PNG", "JPEG").
QByteArray encodedPhoto(const char* format = "PNG") {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() / 2; x < image.width(); ++x) {
            image.setPixelColor(x, y, Qt::blue);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray otherPhoto() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class CameraPreviewManagerTest : public ::testing::Test {
  protected:
    CameraPreviewManagerTest() {
        auto queue = std::make_unique<testing::ManualSerialQueue>();
        sessionQueue = queue.get();
        manager = std::make_unique<CameraPreviewManager>(devices, mainQueue, std::move(queue));
    }

    // Lets the GUI thread and the session queue do what they were sent, until neither has more.
    void settle() {
        do {
            mainQueue.runDue();
        } while (sessionQueue->runAll() > 0);
    }

    void startRunning(const std::optional<std::string>& deviceID = std::nullopt) {
        manager->start(deviceID);
        settle();
    }

    void takePhoto(std::optional<QByteArray> data) {
        manager->capture();
        devices.photoOutput().deliverPhoto(std::move(data));
        mainQueue.runDue();
    }

    testing::FakeCaptureSession& session() { return devices.session(); }

    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue{clock};
    testing::FakeCaptureDevices devices;
    testing::ManualSerialQueue* sessionQueue = nullptr;
    std::unique_ptr<CameraPreviewManager> manager;
};

TEST_F(CameraPreviewManagerTest, StartsWithTheInitialValues) {
    EXPECT_EQ(manager->status(), CameraStatus::unavailable);
    EXPECT_FALSE(manager->mirrored());
    EXPECT_EQ(manager->capturedPhoto(), std::nullopt);
    EXPECT_EQ(manager->capturedData(), std::nullopt);
    EXPECT_EQ(manager->activeDeviceID(), std::nullopt);
    EXPECT_FALSE(session().isRunning());
    EXPECT_EQ(manager->cameraSession()->sharedCaptureSession().get(), &manager->session());
}

struct AuthorizationCase {
    std::string name;
    CameraAuthorizationStatus authorization;
    bool cameraAttached;
    CameraStatus expected;
    bool configured;
};

class CameraAuthorizationTest : public CameraPreviewManagerTest,
                                public ::testing::WithParamInterface<AuthorizationCase> {};

TEST_P(CameraAuthorizationTest, SetsTheStatusAndRunsTheSessionOnlyWhenACameraIsUsed) {
    devices.setAuthorizationStatus(GetParam().authorization);
    if (GetParam().cameraAttached) {
        devices.attach(kBuiltIn);
    }
    startRunning();
    EXPECT_EQ(manager->status(), GetParam().expected);
    EXPECT_EQ(session().isRunning(), GetParam().configured);
    const Log configured = {"begin", "addInput(built-in)", "addOutput", "commit", "startRunning"};
    EXPECT_EQ(session().log(), GetParam().configured ? configured : Log{});
    EXPECT_EQ(devices.pendingRequestCount(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraAuthorizationTest,
    ::testing::Values(AuthorizationCase{"Authorized", CameraAuthorizationStatus::authorized, true,
                                        CameraStatus::available, true},
                      AuthorizationCase{"AuthorizedWithoutCamera",
                                        CameraAuthorizationStatus::authorized, false,
                                        CameraStatus::noCameraFound, false},
                      AuthorizationCase{"Restricted", CameraAuthorizationStatus::restricted, true,
                                        CameraStatus::noPermission, false},
                      AuthorizationCase{"Denied", CameraAuthorizationStatus::denied, true,
                                        CameraStatus::noPermission, false},
                      AuthorizationCase{"UnknownValue", CameraAuthorizationStatus::other, true,
                                        CameraStatus::unavailable, false}),
    testing::CaseName());

struct RequestCase {
    std::string name;
    bool granted;
    CameraStatus expected;
    bool running;
};

class CameraRequestTest : public CameraPreviewManagerTest,
                          public ::testing::WithParamInterface<RequestCase> {};

TEST_P(CameraRequestTest, AsksFirstAndActsOnTheAnswerOnTheGuiThread) {
    devices.setAuthorizationStatus(CameraAuthorizationStatus::notDetermined);
    devices.attach(kUsb);
    manager->start(kUsb.uniqueID);
    ASSERT_EQ(devices.pendingRequestCount(), 1U);
    EXPECT_EQ(manager->status(), CameraStatus::unavailable);

    devices.answerAccessRequest(GetParam().granted);
    EXPECT_EQ(manager->status(), CameraStatus::unavailable) << "changed off the GUI thread";
    settle();
    EXPECT_EQ(manager->status(), GetParam().expected);
    EXPECT_EQ(session().isRunning(), GetParam().running);
    EXPECT_EQ(manager->activeDeviceID(),
              GetParam().running ? std::optional<std::string>("usb-1") : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRequestTest,
    ::testing::Values(RequestCase{"Granted", true, CameraStatus::available, true},
                      RequestCase{"Refused", false, CameraStatus::noPermission, false}),
    testing::CaseName());

TEST_F(CameraPreviewManagerTest, AnAnswerAfterTheManagerIsGoneIsDropped) {
    devices.setAuthorizationStatus(CameraAuthorizationStatus::notDetermined);
    devices.attach(kBuiltIn);
    manager->start(std::nullopt);
    manager.reset();
    devices.answerAccessRequest(true);
    mainQueue.runDue();
    EXPECT_EQ(session().log(), Log{});
}

TEST_F(CameraPreviewManagerTest, RequestPermissionAnswersOnTheGuiThreadWhateverTheAnswer) {
    int answers = 0;
    CameraPreviewManager::requestPermission(devices, mainQueue, [&] { ++answers; });
    devices.answerAccessRequest(false);
    EXPECT_EQ(answers, 0);
    mainQueue.runDue();
    EXPECT_EQ(answers, 1);
}

struct ChoiceCase {
    std::string name;
    std::vector<CaptureDevice> attached;
    std::optional<std::string> defaultID;
    std::optional<std::string> storedID;
    std::optional<std::string> chosen;
};

class CameraChoiceTest : public CameraPreviewManagerTest,
                         public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CameraChoiceTest, PrefersTheStoredCameraThenTheDefaultThenTheFirst) {
    for (const CaptureDevice& device : GetParam().attached) {
        devices.attach(device);
    }
    devices.setDefaultDeviceID(GetParam().defaultID);
    const std::optional<CaptureDevice> chosen =
        CameraPreviewManager::device(devices, GetParam().storedID);
    EXPECT_EQ(chosen ? std::optional(chosen->uniqueID) : std::nullopt, GetParam().chosen);

    startRunning(GetParam().storedID);
    EXPECT_EQ(manager->activeDeviceID(), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraChoiceTest,
    ::testing::Values(
        ChoiceCase{"StoredCamera", {kBuiltIn, kUsb}, "built-in", "usb-1", "usb-1"},
        ChoiceCase{"StoredCameraGoneUsesTheDefault", {kBuiltIn, kUsb}, "usb-1", "usb-9", "usb-1"},
        ChoiceCase{"StoredCameraGoneWithoutDefaultUsesTheFirst",
                   {kUsb, kBuiltIn},
                   std::nullopt,
                   "usb-9",
                   "usb-1"},
        ChoiceCase{
            "NoStoredCameraUsesTheDefault", {kBuiltIn, kUsb}, "usb-1", std::nullopt, "usb-1"},
        ChoiceCase{"NoCameraAtAll", {}, std::nullopt, "usb-1", std::nullopt}),
    testing::CaseName());

TEST_F(CameraPreviewManagerTest, ListsTheCamerasInDiscoveryOrder) {
    EXPECT_EQ(CameraPreviewManager::availableCameras(devices), std::vector<CameraListEntry>{});
    devices.attach(kUsb);
    devices.attach(kBuiltIn);
    EXPECT_EQ(
        CameraPreviewManager::availableCameras(devices),
        (std::vector<CameraListEntry>{{"usb-1", "USB Camera"}, {"built-in", "Integrated Camera"}}));
}

TEST_F(CameraPreviewManagerTest, StartingTwiceWithTheSameCameraConfiguresOnce) {
    devices.attach(kBuiltIn);
    startRunning("built-in");
    startRunning("built-in");
    EXPECT_EQ(session().log(),
              (Log{"begin", "addInput(built-in)", "addOutput", "commit", "startRunning"}));
    EXPECT_EQ(manager->status(), CameraStatus::available);
}

TEST_F(CameraPreviewManagerTest, AStartWaitsForTheCameraListAndRunsOnceListed) {
    devices.holdListing();
    devices.attach(kUsb);
    startRunning("usb-1");
    EXPECT_EQ(session().log(), Log{});
    EXPECT_EQ(manager->status(), CameraStatus::unavailable);

    devices.finishListing();
    settle();
    EXPECT_EQ(session().log(),
              (Log{"begin", "addInput(usb-1)", "addOutput", "commit", "startRunning"}));
    EXPECT_EQ(manager->status(), CameraStatus::available);
    EXPECT_EQ(manager->activeDeviceID(), "usb-1");
}

TEST_F(CameraPreviewManagerTest, AStopWhileTheListIsAwaitedKeepsTheCameraOff) {
    devices.holdListing();
    devices.attach(kUsb);
    startRunning("usb-1");
    manager->stop();
    settle();

    devices.finishListing();
    settle();
    EXPECT_EQ(session().log(), Log{});
    EXPECT_FALSE(session().isRunning());
    EXPECT_EQ(manager->status(), CameraStatus::unavailable);
}

TEST_F(CameraPreviewManagerTest, OnlyTheLastOfTwoStartsWhileTheListIsAwaitedRuns) {
    devices.holdListing();
    devices.attach(kBuiltIn);
    devices.attach(kUsb);
    startRunning("built-in");
    startRunning("usb-1");

    devices.finishListing();
    settle();
    EXPECT_EQ(session().log(),
              (Log{"begin", "addInput(usb-1)", "addOutput", "commit", "startRunning"}));
}

TEST_F(CameraPreviewManagerTest, RestartingAfterAStopOnlyRunsTheSessionAgain) {
    devices.attach(kBuiltIn);
    startRunning();
    manager->stop();
    settle();
    session().clearLog();
    startRunning();
    EXPECT_EQ(session().log(), Log{"startRunning"});
}

TEST_F(CameraPreviewManagerTest, AnotherCameraWhileRunningIsSwappedInWithoutStopping) {
    devices.attach(kBuiltIn);
    devices.attach(kUsb);
    startRunning("built-in");
    session().clearLog();
    startRunning("usb-1");
    EXPECT_EQ(session().log(),
              (Log{"begin", "removeInput(built-in)", "addInput(usb-1)", "commit"}));
    EXPECT_TRUE(session().isRunning());
    EXPECT_EQ(manager->activeDeviceID(), "usb-1");
    ASSERT_EQ(session().outputs().size(), 1U);
    EXPECT_EQ(session().inputs().size(), 1U);
}

TEST_F(CameraPreviewManagerTest, ACameraThatCannotBeOpenedLeavesTheSessionRunningEmpty) {
    devices.attach(kBuiltIn);
    devices.breakDevice("built-in");
    startRunning();
    EXPECT_EQ(manager->status(), CameraStatus::available);
    EXPECT_EQ(manager->activeDeviceID(), "built-in");
    EXPECT_EQ(session().log(), (Log{"begin", "addOutput", "commit", "startRunning"}));
    session().clearLog();
    startRunning();
    EXPECT_EQ(session().log(), Log{}) << "the camera counts as configured";
}

TEST_F(CameraPreviewManagerTest, NoCameraLeavesTheSessionAsItWas) {
    devices.attach(kBuiltIn);
    startRunning();
    manager->stop();
    settle();
    devices.detachAll();
    session().clearLog();
    startRunning();
    EXPECT_EQ(manager->status(), CameraStatus::noCameraFound);
    EXPECT_EQ(session().log(), Log{});
    EXPECT_FALSE(session().isRunning());
    EXPECT_EQ(manager->activeDeviceID(), "built-in");
}

TEST_F(CameraPreviewManagerTest, StopKeepsTheStatusAndTheCamera) {
    devices.attach(kBuiltIn);
    startRunning();
    manager->stop();
    EXPECT_TRUE(session().isRunning()) << "stopped on the GUI thread";
    settle();
    EXPECT_FALSE(session().isRunning());
    EXPECT_EQ(manager->status(), CameraStatus::available);
    EXPECT_EQ(manager->activeDeviceID(), "built-in");
}

TEST_F(CameraPreviewManagerTest, StopWhileStoppedDoesNothing) {
    manager->stop();
    settle();
    EXPECT_EQ(session().log(), Log{});
}

TEST_F(CameraPreviewManagerTest, AStopRightAfterAStartLeavesTheCameraOff) {
    devices.attach(kBuiltIn);
    manager->start(std::nullopt);
    manager->stop();
    settle();
    EXPECT_FALSE(session().isRunning());
    EXPECT_EQ(session().log(), (Log{"begin", "addInput(built-in)", "addOutput", "commit",
                                    "startRunning", "stopRunning"}));
}

TEST_F(CameraPreviewManagerTest, CaptureWhileStoppedChangesNothing) {
    devices.attach(kBuiltIn);
    startRunning();
    manager->stop();
    settle();
    std::optional<std::optional<QByteArray>> delivered;
    manager->capturePhoto([&](std::optional<QByteArray> data) { delivered = std::move(data); });
    ASSERT_TRUE(delivered.has_value()) << "answered at once";
    EXPECT_EQ(*delivered, std::nullopt);
    manager->capture();
    EXPECT_EQ(devices.photoOutput().pendingCount(), 0U);
    EXPECT_EQ(manager->capturedPhoto(), std::nullopt);
}

TEST_F(CameraPreviewManagerTest, CaptureWithoutThePhotoOutputAttachedChangesNothing) {
    devices.attach(kBuiltIn);
    session().refuseAdditions();
    startRunning();
    ASSERT_TRUE(session().isRunning());
    manager->capture();
    EXPECT_EQ(devices.photoOutput().pendingCount(), 0U);
}

struct CodecCase {
    std::string name;
    std::vector<PhotoCodec> available;
    PhotoSettings expected;
};

class PhotoSettingsTest : public CameraPreviewManagerTest,
                          public ::testing::WithParamInterface<CodecCase> {};

TEST_P(PhotoSettingsTest, AsksForJpegWhereTheOutputOffersIt) {
    devices.attach(kBuiltIn);
    devices.photoOutput().setCodecs(GetParam().available);
    startRunning();
    manager->capture();
    EXPECT_EQ(devices.photoOutput().requestedSettings(), std::vector{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoSettingsTest,
    ::testing::Values(CodecCase{"JpegOffered",
                                {PhotoCodec::png, PhotoCodec::jpeg},
                                PhotoSettings{PhotoCodec::jpeg}},
                      CodecCase{"JpegNotOffered", {PhotoCodec::png}, PhotoSettings{}}),
    testing::CaseName());

TEST_F(CameraPreviewManagerTest, APhotoIsStoredOnTheGuiThreadWithItsExactBytes) {
    devices.attach(kBuiltIn);
    startRunning();
    int photoChanges = 0;
    QObject::connect(manager.get(), &CameraPreviewManager::capturedPhotoChanged,
                     [&] { ++photoChanges; });
    const QByteArray jpeg = encodedPhoto("JPEG");
    manager->capture();
    devices.photoOutput().deliverPhoto(jpeg);
    EXPECT_EQ(manager->capturedData(), std::nullopt) << "stored off the GUI thread";
    mainQueue.runDue();
    EXPECT_EQ(manager->capturedData(), jpeg);
    ASSERT_TRUE(manager->capturedPhoto().has_value());
    EXPECT_EQ(manager->capturedPhoto()->size(), QSize(64, 48));
    EXPECT_EQ(photoChanges, 1);
}

struct SecondPhotoCase {
    std::string name;
    std::optional<QByteArray> second;
    bool replaced;
};

class SecondPhotoTest : public CameraPreviewManagerTest,
                        public ::testing::WithParamInterface<SecondPhotoCase> {};

TEST_P(SecondPhotoTest, KeepsTheLastPhotoThatDecoded) {
    devices.attach(kBuiltIn);
    startRunning();
    const QByteArray first = encodedPhoto();
    takePhoto(first);
    takePhoto(GetParam().second);
    EXPECT_EQ(manager->capturedData(), GetParam().replaced ? GetParam().second : first);
    ASSERT_TRUE(manager->capturedPhoto().has_value());
    EXPECT_EQ(manager->capturedPhoto()->size(),
              GetParam().replaced ? QSize(32, 32) : QSize(64, 48));
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondPhotoTest,
                         ::testing::Values(SecondPhotoCase{"SecondDecodes", otherPhoto(), true},
                                           SecondPhotoCase{"SecondHasNoBytes", std::nullopt, false},
                                           SecondPhotoCase{"SecondDoesNotDecode",
                                                           QByteArray("\xff\xd8 not a jpeg"),
                                                           false},
                                           SecondPhotoCase{"SecondIsEmpty", QByteArray(), false}),
                         testing::CaseName());

TEST_F(CameraPreviewManagerTest, APhotoArrivingAfterTheManagerIsGoneIsDropped) {
    devices.attach(kBuiltIn);
    startRunning();
    manager->capture();
    manager.reset();
    devices.photoOutput().deliverPhoto(encodedPhoto());
    mainQueue.runDue();
    EXPECT_EQ(devices.photoOutput().pendingCount(), 0U);
}

TEST_F(CameraPreviewManagerTest, MirroringThePreviewLeavesThePhotoAsTaken) {
    devices.attach(kBuiltIn);
    startRunning();
    manager->setMirrored(true);
    takePhoto(encodedPhoto());
    ASSERT_TRUE(manager->capturedPhoto().has_value());
    EXPECT_EQ(manager->capturedPhoto()->pixelColor(2, 24), QColor(Qt::red));
    EXPECT_EQ(manager->capturedPhoto()->pixelColor(61, 24), QColor(Qt::blue));
}

TEST_F(CameraPreviewManagerTest, ClearingForgetsTheBytesAndThePicture) {
    devices.attach(kBuiltIn);
    startRunning();
    takePhoto(encodedPhoto());
    manager->clearCapturedPhoto();
    EXPECT_EQ(manager->capturedData(), std::nullopt);
    EXPECT_EQ(manager->capturedPhoto(), std::nullopt);
}

TEST_F(CameraPreviewManagerTest, EveryAssignmentNotifies) {
    devices.attach(kBuiltIn);
    std::vector<std::string> notices;
    QObject::connect(manager.get(), &CameraPreviewManager::statusChanged,
                     [&] { notices.push_back("status"); });
    QObject::connect(manager.get(), &CameraPreviewManager::mirroredChanged,
                     [&] { notices.push_back("mirrored"); });
    QObject::connect(manager.get(), &CameraPreviewManager::activeDeviceIDChanged,
                     [&] { notices.push_back("activeDeviceID"); });
    QObject::connect(manager.get(), &CameraPreviewManager::capturedPhotoChanged,
                     [&] { notices.push_back("capturedPhoto"); });
    startRunning();
    startRunning();
    manager->setMirrored(false);
    manager->setStatus(CameraStatus::unavailable);
    manager->clearCapturedPhoto();
    EXPECT_EQ(notices, (std::vector<std::string>{"activeDeviceID", "status", "status", "mirrored",
                                                 "status", "capturedPhoto"}));
}

TEST_F(CameraPreviewManagerTest, ThePropertiesReachQml) {
    devices.attach(kDesk);
    startRunning();
    takePhoto(encodedPhoto());
    EXPECT_EQ(manager->property("status").value<CameraStatus>(), CameraStatus::available);
    EXPECT_EQ(manager->property("activeDeviceID").toString(), QStringLiteral("usb-2"));
    EXPECT_EQ(manager->property("capturedPhoto").value<QImage>().size(), QSize(64, 48));
    EXPECT_EQ(manager->property("session").value<QObject*>(), manager->cameraSession());
}

}  // namespace
}  // namespace velvane
