#include "Velvane/shell/FileSaveDialog.h"

#include <QDir>
#include <QFileDialog>

namespace velvane {

void FileSaveDialog::chooseJpegFile(const QString& proposedName, const QString& folder,
                                    Completion completion) {
    auto* dialog = new QFileDialog();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The popover stays above other windows; the dialog must come out on top of it.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setMimeTypeFilters({QStringLiteral("image/jpeg")});
    dialog->setDefaultSuffix(QStringLiteral("jpg"));
    if (!folder.isEmpty()) {
        dialog->setDirectory(folder);
    }
    dialog->selectFile(folder.isEmpty() ? proposedName : QDir(folder).filePath(proposedName));
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, completion = std::move(completion)](int result) {
                         const QStringList files = dialog->selectedFiles();
                         if (result == QDialog::Accepted && !files.isEmpty()) {
                             completion(files.front());
                         } else {
                             completion(std::nullopt);
                         }
                     });
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace velvane
