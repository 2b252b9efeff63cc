#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace velvane {

// Asks the user where to save a JPEG image.
class SaveDialog {
  public:
    // Called once with the chosen file, or with nothing when the user cancelled.
    using Completion = std::function<void(std::optional<QString> path)>;

    virtual ~SaveDialog() = default;

    // Shows the dialog in front of every other window and returns at once. `folder` is empty
    // when there is none to propose.
    virtual void chooseJpegFile(const QString& proposedName, const QString& folder,
                                Completion completion) = 0;
};

}  // namespace velvane
