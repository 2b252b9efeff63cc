#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include "Velvane/shell/StatusItem.h"

namespace velvane {

// The status item as a tray icon: a StatusNotifierItem where a watcher runs, an XEmbed icon
// otherwise.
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

  private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon icon_;
    ClickHandler onClick_;
};

}  // namespace velvane
