#include "Velvane/shell/QuickSettingsWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

#include "Velvane/panel/SettingsViews.h"

namespace velvane {

QuickSettingsWindow::QuickSettingsWindow(SettingsModel& settings,
                                         SettingsAppListModel::Catalog runningApps,
                                         SettingsAppListModel::Catalog installedApps,
                                         CameraOptionListModel::Cameras availableCameras,
                                         std::unique_ptr<ShortcutRecorder> shortcutRecorder,
                                         QObject* parent)
    : QObject(parent),
      settings_(settings),
      apps_(settings, std::move(runningApps), std::move(installedApps)),
      cameraOptions_(settings, std::move(availableCameras)),
      shortcutRecorder_(std::move(shortcutRecorder)) {
    view_.setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    view_.setColor(Qt::white);
    view_.setMinimumSize(QSize(width, height));
    view_.setMaximumSize(QSize(width, height));
    view_.resize(width, height);
    view_.setResizeMode(QQuickView::SizeRootObjectToView);
    SettingsViews::prepareEngine(*view_.engine());
    view_.setInitialProperties(
        {{QStringLiteral("settings"), QVariant::fromValue(&settings_)},
         {QStringLiteral("apps"), QVariant::fromValue(&apps_)},
         {QStringLiteral("cameraOptions"), QVariant::fromValue(&cameraOptions_)},
         {QStringLiteral("shortcutRecorder"), QVariant::fromValue(shortcutRecorder_.get())}});
    // The recorder's texts follow the window's language.
    connect(&settings_, &SettingsModel::prefsChanged, shortcutRecorder_.get(),
            &ShortcutRecorder::refresh);
    view_.setSource(SettingsViews::settingsView());
    // Other writers may have changed the record while the window was in the background.
    connect(&view_, &QWindow::activeChanged, this, [this] {
        if (view_.isActive()) {
            settings_.reload();
        }
    });
}

QuickSettingsWindow::~QuickSettingsWindow() {
    disconnect(&view_, nullptr, this, nullptr);
    view_.setSource(QUrl());
}

void QuickSettingsWindow::setTitle(const QString& title) {
    view_.setTitle(title);
}

void QuickSettingsWindow::present() {
    settings_.reload();
    centreOnScreen();
    view_.show();
    view_.raise();
    view_.requestActivate();
}

void QuickSettingsWindow::centreOnScreen() {
    const QScreen* screen =
        view_.screen() != nullptr ? view_.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    view_.setPosition(area.center() - QPoint(width / 2, height / 2));
}

}  // namespace velvane
