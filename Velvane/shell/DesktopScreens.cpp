#include "Velvane/shell/DesktopScreens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace velvane {

namespace {

ScreenArea areaOf(const QScreen& screen) {
    return {screen.geometry(), screen.availableGeometry()};
}

}  // namespace

std::vector<ScreenArea> DesktopScreens::screens() const {
    std::vector<ScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(areaOf(*screen));
    }
    return areas;
}

std::optional<ScreenArea> DesktopScreens::mainScreen() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return std::nullopt;
    }
    return areaOf(*primary);
}

std::optional<QPoint> DesktopScreens::pointerLocation() const {
    if (!pointerKnown_) {
        return std::nullopt;
    }
    return QCursor::pos();
}

}  // namespace velvane
