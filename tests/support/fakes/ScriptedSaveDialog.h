#pragma once

#include <optional>

#include "Velvane/shell/SaveDialog.h"

namespace velvane::testing {

// A save dialog that stays open until the test answers it.
class ScriptedSaveDialog : public SaveDialog {
  public:
    struct Proposal {
        QString name;
        QString folder;
    };

    void chooseJpegFile(const QString& proposedName, const QString& folder,
                        Completion completion) override {
        proposal_ = Proposal{proposedName, folder};
        completion_ = std::move(completion);
    }

    bool isOpen() const { return completion_ != nullptr; }
    const std::optional<Proposal>& proposal() const { return proposal_; }
    // Ends the dialog with this file, or cancelled when none is given.
    void answer(std::optional<QString> path) {
        Completion completion = std::move(completion_);
        completion_ = nullptr;
        completion(std::move(path));
    }

  private:
    std::optional<Proposal> proposal_;
    Completion completion_;
};

}  // namespace velvane::testing
