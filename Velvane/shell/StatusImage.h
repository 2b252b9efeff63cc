#pragma once

#include <QIcon>
#include <QString>

namespace velvane {

// The picture the status item shows: one of the bundled images "open" and "close", or the
// theme's symbol "eye" or "eye.slash" standing in for a missing one.
struct StatusImage {
    QString name;
    QIcon icon;
};

}  // namespace velvane
