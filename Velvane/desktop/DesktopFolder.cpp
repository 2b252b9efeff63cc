#include "Velvane/desktop/DesktopFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace velvane::DesktopFolder {

std::filesystem::path location() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath() + QStringLiteral("/Desktop");
    }
    return std::filesystem::path(folder.toStdString());
}

}  // namespace velvane::DesktopFolder
