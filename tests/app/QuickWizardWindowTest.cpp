#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <memory>

#include <gtest/gtest.h>

#include "Velvane/shell/QuickWizardWindow.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/FixedSystemInfo.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/NoSettingsLinks.h"
#include "tests/support/fakes/RecordingCamera.h"
#include "tests/support/fakes/RecordingMicrophone.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"

namespace velvane {
namespace {

// The wizard's window on Qt's offscreen platform, over a model with recording devices.
class QuickWizardWindowTest : public ::testing::Test {
  protected:
    std::vector<std::string> log;
    testing::RecordingCamera camera{log};
    testing::RecordingMicrophone microphone{log};
    testing::RecordingProcessRunner processes;
    testing::InMemoryDefaultsDatabase desktopState;
    testing::FixedSystemInfo system{14};
    testing::FakeWorkspace workspace;
    testing::NoSettingsLinks settingsLinks;
    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue{clock};
    OnboardingViewModel vm{
        OnboardingServices{
            .camera = camera,
            .microphone = microphone,
            .desktop = {processes, DesktopEnvironment::mate, desktopState, "/nonexistent/Desktop"},
            .compatibility = {system, workspace, {}, {}},
            .settingsLinks = settingsLinks,
            .mainQueue = mainQueue,
        },
        QStringLiteral("en"), OnboardingStep::welcome()};
    QuickWizardWindow window{vm};
};

TEST_F(QuickWizardWindowTest, IsAFixedNormalWindowWithOnlyACloseButtonNamedAfterTheApplication) {
    QQuickView& view = window.view();
    EXPECT_EQ(view.flags(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint);
    EXPECT_EQ(view.minimumSize(), QSize(420, 460));
    EXPECT_EQ(view.maximumSize(), QSize(420, 460));
    EXPECT_EQ(view.title(), QStringLiteral("Velvane"));
    EXPECT_EQ(view.color(), QColor(Qt::white));
}

TEST_F(QuickWizardWindowTest, ShowsTheWizardsRootViewOverTheModel) {
    QQuickView& view = window.view();
    ASSERT_EQ(view.status(), QQuickView::Ready);
    ASSERT_NE(view.rootObject(), nullptr);
    EXPECT_EQ(view.rootObject()->property("vm").value<OnboardingViewModel*>(), &vm);
}

TEST_F(QuickWizardWindowTest, PresentsCentredAndClosingRunsTheHandlerAndKeepsTheWindow) {
    int willClose = 0;
    window.setWillCloseHandler([&willClose] { ++willClose; });
    EXPECT_FALSE(window.isShown());

    window.present();
    ASSERT_TRUE(window.isShown());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.view().geometry().center(), screen.center());
    QQuickItem* root = window.view().rootObject();

    window.close();
    EXPECT_EQ(willClose, 1);
    EXPECT_FALSE(window.isShown());

    window.present();
    EXPECT_TRUE(window.isShown());
    EXPECT_EQ(window.view().rootObject(), root);
    window.close();
    EXPECT_EQ(willClose, 2);
}

}  // namespace
}  // namespace velvane
