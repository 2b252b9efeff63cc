#pragma once

#include <QObject>
#include <QQuickView>
#include <memory>

#include "Velvane/shell/Popover.h"

namespace velvane {

// The popover as a frameless Qt Quick window above the other windows, always drawn light. It
// shows the readiness panel of its current model. The window itself is made with the first
// content, so that nothing of Qt Quick is set up before the application has a panel to show.
class PopoverWindow : public QObject, public Popover {
    Q_OBJECT

  public:
    explicit PopoverWindow(QObject* parent = nullptr);
    ~PopoverWindow() override;

    void setClosedHandler(std::function<void()> handler) override;
    bool isShown() const override { return view_ && view_->isVisible(); }
    void setContent(std::unique_ptr<ReadinessPanelModel> panel) override;
    void show(QSize contentSize, QPoint anchor) override;
    void makeKey() override;
    void close() override;

    // From now on the popover closes when another application takes the focus from it, as a
    // click outside it does where such clicks cannot be observed.
    void closeWhenApplicationLosesFocus();

  private:
    QQuickView& view();
    void visibilityChanged(bool visible);
    void drawAhead();

    std::unique_ptr<QQuickView> view_;
    std::unique_ptr<ReadinessPanelModel> panel_;
    std::function<void()> closedHandler_;
};

}  // namespace velvane
