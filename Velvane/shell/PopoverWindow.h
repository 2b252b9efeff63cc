#pragma once

#include <QObject>
#include <QQuickView>
#include <memory>

#include "Velvane/shell/Popover.h"

namespace velvane {

// The popover as a frameless Qt Quick window above the other windows, always drawn light. It
// shows the readiness panel of its current model.
class PopoverWindow : public QObject, public Popover {
    Q_OBJECT

  public:
    explicit PopoverWindow(QObject* parent = nullptr);
    ~PopoverWindow() override;

    void setClosedHandler(std::function<void()> handler) override;
    bool isShown() const override { return view_.isVisible(); }
    void setContent(std::unique_ptr<ReadinessPanelModel> panel) override;
    void show(QSize contentSize, QPoint anchor) override;
    void makeKey() override;
    void close() override;

    // From now on the popover closes when another application takes the focus from it, as a
    // click outside it does where such clicks cannot be observed.
    void closeWhenApplicationLosesFocus();

    QQuickView& view() { return view_; }

  private:
    void visibilityChanged(bool visible);

    QQuickView view_;
    std::unique_ptr<ReadinessPanelModel> panel_;
    std::function<void()> closedHandler_;
};

}  // namespace velvane
