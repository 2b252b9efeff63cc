#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace velvane::testing {

// One Notify call as a notification server received it, and the id it answered with (0 when
// it did not answer one).
struct ReceivedNotice {
    QString sender;
    QString appName;
    uint replacesID = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
    uint id = 0;
};

}  // namespace velvane::testing
