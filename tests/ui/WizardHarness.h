#pragma once

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "Velvane/panel/OnboardingViewModel.h"
#include "core/OnboardingStep.h"
#include "platform/SystemInfo.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingCamera.h"
#include "tests/support/fakes/RecordingMicrophone.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/ui/RecordingSettingsLinks.h"

namespace velvane::testing {

// A system whose level the test sets.
class SettableSystem : public SystemInfo {
  public:
    int systemMajorVersion() override { return level; }

    int level = 14;
};

// The onboarding wizard's real view model over scripted devices, system and Desktop folder, and
// its root view shown offscreen at the window's size.
class WizardHarness {
  public:
    WizardHarness();
    ~WizardHarness();
    WizardHarness(const WizardHarness&) = delete;
    WizardHarness& operator=(const WizardHarness&) = delete;

    // Views are drawn by the software renderer, so that every machine draws the same picture.
    static void useSoftwareRenderer();

    // Makes the view model in `lang`, starting at `step`, and loads the wizard's view over it;
    // the window is shown unless `onScreen` is false.
    void start(const std::string& lang, OnboardingStep step, bool onScreen = true);
    void showWindow();

    // The item of that object name in the window; null when none.
    QQuickItem* find(const QString& objectName) const;
    // The same, failing the test when there is none.
    QQuickItem* item(const QString& objectName) const;
    // Every visible text item of the window.
    std::vector<QQuickItem*> visibleTexts() const;
    // Every visible item of that object name.
    std::vector<QQuickItem*> visibleNamed(const QString& objectName) const;
    // The item of that object name inside `scope`; null when none.
    static QQuickItem* findIn(QQuickItem* scope, const char* objectName);
    // The step's call-to-action button when it shows one; null otherwise.
    QQuickItem* primaryButton() const;

    void click(QQuickItem* target);
    void pressKey(Qt::Key key);
    // Runs what the view model handed to the main queue and the Desktop listing's thread.
    void settle();
    QImage render();
    // Writes the window's picture to the screenshots folder as wizard-<name>.png.
    void saveScreenshot(const std::string& name);

    std::vector<std::string> log;
    RecordingCamera camera{log};
    RecordingMicrophone microphone{log};
    RecordingProcessRunner processes;
    InMemoryDefaultsDatabase desktopState;
    TemporaryDirectory desktopFolder;
    SettableSystem system;
    FakeWorkspace workspace;
    bool hasCamera = true;
    bool hasMicrophone = true;
    RecordingSettingsLinks links;
    VirtualClock clock;
    VirtualMainQueue mainQueue{clock};
    std::unique_ptr<OnboardingViewModel> vm;
    std::unique_ptr<QQuickView> view;
};

}  // namespace velvane::testing
