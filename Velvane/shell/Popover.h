#pragma once

#include <QPoint>
#include <QSize>
#include <functional>
#include <memory>

namespace velvane {

class ReadinessPanelModel;

// The window that drops down from the status item and shows the readiness panel. It never
// closes by itself: only close() does.
class Popover {
  public:
    virtual ~Popover() = default;

    // Runs after every close, once the popover has gone.
    virtual void setClosedHandler(std::function<void()> handler) = 0;
    virtual bool isShown() const = 0;
    // Shows this panel from now on; the popover owns it until the next one replaces it.
    virtual void setContent(std::unique_ptr<ReadinessPanelModel> panel) = 0;
    // Opens with a content of this size beside `anchor`, the point the user clicked.
    virtual void show(QSize contentSize, QPoint anchor) = 0;
    // Gives the popover the keyboard.
    virtual void makeKey() = 0;
    virtual void close() = 0;
};

}  // namespace velvane
