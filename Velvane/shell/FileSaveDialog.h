#pragma once

#include "Velvane/shell/SaveDialog.h"

namespace velvane {

// The desktop's own file dialog (through the portal where there is one).
class FileSaveDialog : public SaveDialog {
  public:
    void chooseJpegFile(const QString& proposedName, const QString& folder,
                        Completion completion) override;
};

}  // namespace velvane
