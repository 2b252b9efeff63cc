#pragma once

#include <QColor>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <optional>

#include "Velvane/shell/StatusImage.h"
#include "Velvane/shell/StatusItem.h"

namespace velvane {

// The status item as a tray icon: a StatusNotifierItem where a watcher runs, an XEmbed icon
// otherwise. Over StatusNotifierItem the host is given the installed symbolic icon by name, so
// that it colours it for its panel, with the picture for a host that cannot find it. An XEmbed
// tray shows the picture as it is drawn, so it is drawn in black or white, whichever stands out
// from the tray's background under the icon.
class TrayStatusItem : public QObject, public StatusItem {
    Q_OBJECT

  public:
    explicit TrayStatusItem(QObject* parent = nullptr);

    void create(ClickHandler onClick) override;
    // The icon exists whether or not a tray shows it; without a tray the popover is reached by
    // starting the application again.
    bool hasButton() const override { return true; }
    void setImage(const StatusImage& image) override;
    void popUpMenu(const std::vector<StatusMenuEntry>& entries) override;

    // The name under which the icon theme holds the symbolic form of a status image.
    static QString themeIconName(const QString& imageName);

  private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void showImage();
    void matchTrayBackground();
    std::optional<QColor> trayBackground() const;

    QSystemTrayIcon icon_;
    ClickHandler onClick_;
    StatusImage image_;
    // Only an XEmbed tray gives the icon a place on the screen. The tray takes the icon in and
    // paints its background some time after the icon is offered, so the place is read a few
    // times a second for a while.
    QTimer backgroundCheck_;
    int checksLeft_ = 0;
    std::optional<QColor> shade_;
};

}  // namespace velvane
