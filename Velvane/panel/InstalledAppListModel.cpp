#include "Velvane/panel/InstalledAppListModel.h"

#include <utility>

namespace velvane {

InstalledAppListModel::InstalledAppListModel(AppIconSource iconSource, QObject* parent)
    : QAbstractListModel(parent), iconSource_(std::move(iconSource)) {}

void InstalledAppListModel::setEntries(std::vector<CatalogEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    iconSources_.assign(entries_.size(), std::nullopt);
    endResetModel();
}

int InstalledAppListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant InstalledAppListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    switch (static_cast<Role>(role)) {
        case Role::bundleID:
            return QString::fromStdString(entries_[row].bundleID);
        case Role::name:
            return QString::fromStdString(entries_[row].name);
        case Role::iconSource:
            return iconSourceAt(row);
    }
    return {};
}

QHash<int, QByteArray> InstalledAppListModel::roleNames() const {
    return {{static_cast<int>(Role::bundleID), "bundleID"},
            {static_cast<int>(Role::name), "name"},
            {static_cast<int>(Role::iconSource), "iconSource"}};
}

const QString& InstalledAppListModel::iconSourceAt(std::size_t row) const {
    std::optional<QString>& source = iconSources_[row];
    if (!source) {
        source = iconSource_(entries_[row].bundleID);
    }
    return *source;
}

}  // namespace velvane
