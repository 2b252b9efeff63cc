#include "Velvane/desktop/DesktopEnvironment.h"

#include <QByteArray>
#include <QList>
#include <cstdlib>
#include <optional>

namespace velvane {

namespace {

std::optional<DesktopEnvironment> knownDesktop(const QByteArray& name) {
    const QByteArray lowered = name.toLower();
    if (lowered == "xfce") {
        return DesktopEnvironment::xfce;
    }
    if (lowered == "mate") {
        return DesktopEnvironment::mate;
    }
    if (lowered == "x-cinnamon" || lowered == "cinnamon") {
        return DesktopEnvironment::cinnamon;
    }
    return std::nullopt;
}

}  // namespace

DesktopEnvironment desktopEnvironmentFrom(std::string_view xdgCurrentDesktop) {
    const QByteArray value(xdgCurrentDesktop.data(),
                           static_cast<qsizetype>(xdgCurrentDesktop.size()));
    for (const QByteArray& name : value.split(':')) {
        if (const auto desktop = knownDesktop(name)) {
            return *desktop;
        }
    }
    return DesktopEnvironment::other;
}

DesktopEnvironment currentDesktopEnvironment() {
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    return desktopEnvironmentFrom(value == nullptr ? std::string_view() : std::string_view(value));
}

}  // namespace velvane
