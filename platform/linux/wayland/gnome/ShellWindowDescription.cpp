/*
 * Turns the property map sent for one window into a CompositorWindow. parse() is the entry point:
 * it insists on a nonzero id and leaves the application ID and the hints to the helpers before it.
 * A missing key is no error, because QVariantMap::value then gives an invalid QVariant, which
 * converts to empty text, 0 or false.
 */
#include "platform/linux/wayland/gnome/ShellWindowDescription.h"

#include <QString>

namespace velvane::ShellWindowDescription {

namespace {

const QString desktopSuffix = QStringLiteral(".desktop");

std::string text(const QVariantMap& description, const char* key) {
    return description.value(QLatin1String(key)).toString().toStdString();
}

// Makes an absent entry and an empty one look alike, so that hints() can fall back to its second
// key.
std::optional<std::string> nonEmpty(std::string value) {
    return value.empty() ? std::nullopt : std::optional(std::move(value));
}

// The Shell names an application by its desktop file; a window no entry matches gets a
// made-up "window:N", which names nothing.
std::optional<std::string> applicationID(const QVariantMap& description) {
    const QString app = description.value(QStringLiteral("app")).toString();
    // "org.example.App.desktop" gives "org.example.App"; "window:7" lacks the suffix, and a bare
    // ".desktop" would leave an empty ID, so both give none.
    if (!app.endsWith(desktopSuffix) || app.size() == desktopSuffix.size()) {
        return std::nullopt;
    }
    return app.chopped(desktopSuffix.size()).toStdString();
}

std::optional<WindowClass> windowClass(const QVariantMap& description) {
    WindowClass result{text(description, "wm-class-instance"), text(description, "wm-class")};
    // One filled part is enough to keep the class.
    if (result.instance.empty() && result.className.empty()) {
        return std::nullopt;
    }
    return result;
}

// A sandbox's application ID goes before the one GTK sets, as on X11.
WindowClassHints hints(const QVariantMap& description) {
    auto statedID = nonEmpty(text(description, "sandboxed-app-id"));
    if (!statedID) {
        statedID = nonEmpty(text(description, "gtk-application-id"));
    }
    return {windowClass(description), description.value(QStringLiteral("pid")).toLongLong(),
            statedID};
}

}  // namespace

std::optional<CompositorWindow> parse(const QVariantMap& description) {
    const auto id = description.value(QStringLiteral("id")).toULongLong();
    // A missing or non-numeric id also converts to 0 and is refused here.
    if (id == 0) {
        return std::nullopt;
    }
    // An entry without "normal" counts as a normal window.
    return CompositorWindow{
        .id = id,
        .applicationID = applicationID(description),
        .hints = hints(description),
        .minimized = description.value(QStringLiteral("minimized")).toBool(),
        .normal = description.value(QStringLiteral("normal"), true).toBool(),
        .transientFor = description.value(QStringLiteral("transient-for")).toULongLong(),
        .title = text(description, "title"),
    };
}

}  // namespace velvane::ShellWindowDescription
