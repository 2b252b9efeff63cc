#include "platform/linux/dbus/FreedesktopNotice.h"

#include "platform/NotificationResponse.h"

namespace velvane {

namespace {

QStringList actionPairs(const std::vector<NotificationAction>& actions) {
    QStringList pairs;
    for (const NotificationAction& action : actions) {
        pairs << QString::fromStdString(action.identifier) << QString::fromStdString(action.title);
    }
    // The default action has no button, so its title is never shown.
    pairs << QLatin1String(NotificationResponse::defaultActionIdentifier) << QString();
    return pairs;
}

// Only what markup would swallow: an application's name such as "Tom & Jerry" stays as it is.
QString escapedMarkup(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

}  // namespace

FreedesktopNotice FreedesktopNotice::of(const NotificationRequest& request,
                                        const std::vector<NotificationAction>& actions,
                                        const NotificationServerCapabilities& server,
                                        quint32 replacesID) {
    const bool withActions = server.actions && !request.categoryIdentifier.empty();
    const QString body = QString::fromStdString(request.body);
    return {
        .appName = QLatin1String(applicationName),
        .replacesID = replacesID,
        .appIcon = QLatin1String(applicationID),
        .summary = QString::fromStdString(request.title),
        .body = server.bodyMarkup ? escapedMarkup(body) : body,
        .actions = withActions ? actionPairs(actions) : QStringList(),
        .hints = {{QStringLiteral("desktop-entry"), QLatin1String(applicationID)}},
    };
}

}  // namespace velvane
