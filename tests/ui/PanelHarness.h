#pragma once

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/readiness/ReadinessCoordinator.h"
#include "core/PreferencesStore.h"
#include "tests/support/fakes/FakeWorkspace.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"
#include "tests/support/harness/TemporaryDirectory.h"
#include "tests/ui/RecordingSettingsLinks.h"

namespace velvane::testing {

// A real readiness coordinator over scripted system parts, the panel's view model over it, and
// one of the panel's views shown offscreen at its fixed size with that model.
class PanelHarness {
  public:
    PanelHarness();
    ~PanelHarness();
    PanelHarness(const PanelHarness&) = delete;
    PanelHarness& operator=(const PanelHarness&) = delete;

    // The popover's height where the screen leaves it all the room it asks for.
    static constexpr int fullHeight = 618;

    // Loads the readiness panel with the model as its view model, shows it at the popover's width
    // and `height` and lays it out.
    void show(int height = fullHeight);
    // The same for the test-share sheet, given the model's language.
    void showTestShare();

    // The item of that object name anywhere in the window, popups included; null when none.
    QQuickItem* find(const QString& objectName) const;
    // The same, failing the test when there is none.
    QQuickItem* item(const QString& objectName) const;
    // The item of that name inside `scope`; null when none.
    static QQuickItem* findIn(QObject* scope, const QString& objectName);
    // The first text item inside `scope` whose text is `text`; null when none.
    static QQuickItem* textIn(QObject* scope, const QString& text);
    // Every visible text item of the window.
    std::vector<QQuickItem*> visibleTexts() const;
    // Every visible symbol of the window.
    std::vector<QQuickItem*> visibleSymbols() const;

    // A press and release of the left button at the centre of the item.
    void click(QQuickItem* target);
    // Lays out and draws the window; the picture of it.
    QImage render();

    void changePreferences(const std::function<void(Preferences&)>& change);
    // The desktop-icons setting the coordinator reads: hidden or shown.
    void setDesktopIconsHidden(bool hidden);
    void putOnDesktop(const std::string& name);
    void refresh() { coordinator.refresh(); }

    InMemoryDefaultsDatabase defaults;
    InMemoryDefaultsDatabase desktopState;
    PreferencesStore store{defaults};
    FakeWorkspace workspace;
    RecordingProcessRunner processes;
    TemporaryDirectory desktopFolder;
    RecordingSettingsLinks links;
    VirtualClock clock;
    VirtualMainQueue mainQueue{clock};
    ReadinessCoordinator coordinator;
    ReadinessPanelModel model;
    std::unique_ptr<QQuickView> view;

  private:
    void load(const QUrl& source, const QVariantMap& properties, QSize size);
};

}  // namespace velvane::testing
