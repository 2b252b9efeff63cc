#pragma once

#include <QObject>
#include <QQuickView>
#include <memory>

#include "Velvane/panel/CameraOptionListModel.h"
#include "Velvane/panel/SettingsAppListModel.h"
#include "Velvane/panel/SettingsModel.h"
#include "Velvane/panel/ShortcutRecorder.h"
#include "Velvane/shell/SettingsWindow.h"

namespace velvane {

// The settings window as an ordinary desktop window of a fixed size, with a title and a close
// button only, always drawn light. It shows the settings view over the model and keeps the
// Apps tab's list, the camera picker's options and the shortcut's recorder for as long as it
// exists.
class QuickSettingsWindow : public QObject, public SettingsWindow {
    Q_OBJECT

  public:
    static constexpr int width = 440;
    static constexpr int height = 430;

    QuickSettingsWindow(SettingsModel& settings, SettingsAppListModel::Catalog runningApps,
                        SettingsAppListModel::Catalog installedApps,
                        CameraOptionListModel::Cameras availableCameras,
                        std::unique_ptr<ShortcutRecorder> shortcutRecorder,
                        QObject* parent = nullptr);
    ~QuickSettingsWindow() override;

    void setTitle(const QString& title) override;
    void present() override;
    bool isShown() const override { return view_.isVisible(); }

    QQuickView& view() { return view_; }
    SettingsAppListModel& apps() { return apps_; }
    CameraOptionListModel& cameraOptions() { return cameraOptions_; }

  private:
    void centreOnScreen();

    SettingsModel& settings_;
    SettingsAppListModel apps_;
    CameraOptionListModel cameraOptions_;
    std::unique_ptr<ShortcutRecorder> shortcutRecorder_;
    QQuickView view_;
};

}  // namespace velvane
