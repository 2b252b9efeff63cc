#include "Velvane/panel/PrivateAppListModel.h"

#include <utility>

namespace velvane {

namespace {

QString visibilityName(PrivateAppVisibility visibility) {
    switch (visibility) {
        case PrivateAppVisibility::visible:
            return QStringLiteral("visible");
        case PrivateAppVisibility::hidden:
            return QStringLiteral("hidden");
        case PrivateAppVisibility::notRunning:
            break;
    }
    return QStringLiteral("notRunning");
}

}  // namespace

PrivateAppListModel::PrivateAppListModel(AppIconSource iconSource, QObject* parent)
    : QAbstractListModel(parent), iconSource_(std::move(iconSource)) {}

void PrivateAppListModel::setRows(std::vector<PrivateAppRow> rows) {
    if (rows == rows_) {
        return;
    }
    const int countBefore = count();
    beginResetModel();
    rows_ = std::move(rows);
    iconSources_.assign(rows_.size(), std::nullopt);
    endResetModel();
    if (count() != countBefore) {
        emit countChanged();
    }
}

int PrivateAppListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PrivateAppListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const PrivateAppRow& app = rows_[row];
    switch (static_cast<Role>(role)) {
        case Role::bundleID:
            return QString::fromStdString(app.bundleID);
        case Role::name:
            return QString::fromStdString(app.name);
        case Role::iconSource:
            return iconSourceAt(row);
        case Role::visibility:
            return visibilityName(app.visibility);
    }
    return {};
}

QHash<int, QByteArray> PrivateAppListModel::roleNames() const {
    return {{static_cast<int>(Role::bundleID), "bundleID"},
            {static_cast<int>(Role::name), "name"},
            {static_cast<int>(Role::iconSource), "iconSource"},
            {static_cast<int>(Role::visibility), "visibility"}};
}

const QString& PrivateAppListModel::iconSourceAt(std::size_t row) const {
    std::optional<QString>& source = iconSources_[row];
    if (!source) {
        source = iconSource_(rows_[row].bundleID);
    }
    return *source;
}

}  // namespace velvane
