#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Velvane/shell/StatusItem.h"

namespace velvane::testing {

// A status item that records what it was told to show. A test clicks it with click(); each
// menu it pops up is kept, and `whileMenuOpen`, when set, runs before the menu closes (to
// choose an entry, say).
class RecordingStatusItem : public StatusItem {
  public:
    void create(ClickHandler onClick) override { onClick_ = std::move(onClick); }
    bool hasButton() const override { return hasButton_; }
    void setImage(const StatusImage& image) override { images_.push_back(image); }
    void popUpMenu(const std::vector<StatusMenuEntry>& entries) override {
        menus_.push_back(entries);
        if (whileMenuOpen) {
            whileMenuOpen(entries);
        }
    }

    void click(std::optional<StatusItemEvent> event) { onClick_(event); }
    void setHasButton(bool hasButton) { hasButton_ = hasButton; }
    bool isCreated() const { return onClick_ != nullptr; }
    const std::vector<StatusImage>& images() const { return images_; }
    const std::vector<std::vector<StatusMenuEntry>>& menus() const { return menus_; }

    std::function<void(const std::vector<StatusMenuEntry>&)> whileMenuOpen;

  private:
    ClickHandler onClick_;
    bool hasButton_ = true;
    std::vector<StatusImage> images_;
    std::vector<std::vector<StatusMenuEntry>> menus_;
};

}  // namespace velvane::testing
