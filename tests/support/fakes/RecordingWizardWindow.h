#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Velvane/shell/WizardWindow.h"

namespace velvane::testing {

// A wizard window that only records: each call is written to the shared log as
// "wizard.present" or "wizard.close". Closing, by close() or by the user, runs the will-close
// handler first, as a real window does.
class RecordingWizardWindow : public WizardWindow {
  public:
    explicit RecordingWizardWindow(std::vector<std::string>& log) : log_(log) {}

    void present() override {
        shown_ = true;
        log_.push_back("wizard.present");
    }
    void close() override {
        log_.push_back("wizard.close");
        closeWindow();
    }
    bool isShown() const override { return shown_; }
    void setWillCloseHandler(std::function<void()> handler) override {
        willClose_ = std::move(handler);
    }

    // The user pressed the window's close button.
    void userCloses() { closeWindow(); }

  private:
    void closeWindow() {
        if (!shown_) {
            return;
        }
        if (willClose_) {
            willClose_();
        }
        shown_ = false;
    }

    std::vector<std::string>& log_;
    bool shown_ = false;
    std::function<void()> willClose_;
};

}  // namespace velvane::testing
