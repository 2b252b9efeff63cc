#pragma once

#include <QStringList>

namespace velvane {

// What a notification server said it can do, of what Velvane's notices use.
struct NotificationServerCapabilities {
    // It shows the notices' actions and reports the ones picked.
    bool actions = false;
    // It reads the body as markup, so the body's text has to be escaped.
    bool bodyMarkup = false;

    static NotificationServerCapabilities fromList(const QStringList& capabilities) {
        return {.actions = capabilities.contains(QLatin1String("actions")),
                .bodyMarkup = capabilities.contains(QLatin1String("body-markup"))};
    }

    bool operator==(const NotificationServerCapabilities&) const = default;
};

}  // namespace velvane
