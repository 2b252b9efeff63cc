#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "Velvane/panel/ReadinessPanelModel.h"
#include "Velvane/shell/Popover.h"

namespace velvane::testing {

// A popover that only records: each call is written to the shared log as "popover.<call>".
class RecordingPopover : public Popover {
  public:
    explicit RecordingPopover(std::vector<std::string>& log) : log_(log) {}

    void setClosedHandler(std::function<void()> handler) override {
        closedHandler_ = std::move(handler);
    }
    bool isShown() const override { return shown_; }
    void setContent(std::unique_ptr<ReadinessPanelModel> panel) override {
        panel_ = std::move(panel);
        log_.push_back("popover.setContent");
    }
    void show(QSize contentSize, QPoint anchor) override {
        shown_ = true;
        contentSize_ = contentSize;
        anchor_ = anchor;
        log_.push_back("popover.show");
    }
    void makeKey() override { log_.push_back("popover.makeKey"); }
    void close() override {
        log_.push_back("popover.close");
        if (!shown_) {
            return;
        }
        shown_ = false;
        if (closedHandler_) {
            closedHandler_();
        }
    }

    ReadinessPanelModel* panel() const { return panel_.get(); }
    QSize contentSize() const { return contentSize_; }
    QPoint anchor() const { return anchor_; }

  private:
    std::vector<std::string>& log_;
    std::function<void()> closedHandler_;
    bool shown_ = false;
    std::unique_ptr<ReadinessPanelModel> panel_;
    QSize contentSize_;
    QPoint anchor_;
};

}  // namespace velvane::testing
