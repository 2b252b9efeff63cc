#pragma once

#include <QString>
#include <string>
#include <vector>

#include "Velvane/shell/SettingsWindow.h"

namespace velvane::testing {

// A settings window that only records: each call is written to the shared log as
// "settings.<call>", the title as "settings.setTitle(<title>)".
class RecordingSettingsWindow : public SettingsWindow {
  public:
    explicit RecordingSettingsWindow(std::vector<std::string>& log) : log_(log) {}

    void setTitle(const QString& title) override {
        title_ = title;
        log_.push_back("settings.setTitle(" + title.toStdString() + ")");
    }
    void present() override {
        shown_ = true;
        log_.push_back("settings.present");
    }
    bool isShown() const override { return shown_; }

    const QString& title() const { return title_; }

  private:
    std::vector<std::string>& log_;
    QString title_;
    bool shown_ = false;
};

}  // namespace velvane::testing
