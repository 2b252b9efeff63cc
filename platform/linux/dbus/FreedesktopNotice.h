#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

#include "platform/NotificationAction.h"
#include "platform/NotificationRequest.h"
#include "platform/linux/dbus/NotificationServerCapabilities.h"

namespace velvane {

// The arguments of one org.freedesktop.Notifications.Notify call.
struct FreedesktopNotice {
    static constexpr const char* applicationName = "Velvane";
    // The application ID, which is also the name of the icon that the desktop entry installs.
    static constexpr const char* applicationID = "app.velvane.Velvane";
    // The server's own default time until the notice expires.
    static constexpr int serverDefaultTimeout = -1;

    // The request's notice: the actions of its category as pairs of identifier and title, then
    // the default action for a click on the notice, or no action at all when the server shows
    // none; 0 as `replacesID` for a new notice.
    static FreedesktopNotice of(const NotificationRequest& request,
                                const std::vector<NotificationAction>& actions,
                                const NotificationServerCapabilities& server, quint32 replacesID);

    QString appName;
    quint32 replacesID = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = serverDefaultTimeout;
};

}  // namespace velvane
