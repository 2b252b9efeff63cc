#include "Velvane/shell/KeyDownMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace velvane {

KeyDownMonitor::KeyDownMonitor(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

void KeyDownMonitor::install() {
    QCoreApplication::instance()->installEventFilter(this);
}

bool KeyDownMonitor::eventFilter(QObject* watched, QEvent* event) {
    // A key press reaches the window first and is then passed on to its focused item; only the
    // window's delivery counts, so that each press is seen once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType()) {
        return false;
    }
    return handler_(static_cast<QKeyEvent*>(event)->key());
}

}  // namespace velvane
