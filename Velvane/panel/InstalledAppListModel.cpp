#include "Velvane/panel/InstalledAppListModel.h"

#include <utility>

namespace velvane {

InstalledAppListModel::InstalledAppListModel(AppIconSource iconSource, QObject* parent)
    : QAbstractListModel(parent), iconSource_(std::move(iconSource)) {}

void InstalledAppListModel::setEntries(std::vector<CatalogEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    iconSources_.clear();
    for (const CatalogEntry& entry : entries_) {
        iconSources_.push_back(iconSource_(entry.bundleID));
    }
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
            return iconSources_[row];
    }
    return {};
}

QHash<int, QByteArray> InstalledAppListModel::roleNames() const {
    return {{static_cast<int>(Role::bundleID), "bundleID"},
            {static_cast<int>(Role::name), "name"},
            {static_cast<int>(Role::iconSource), "iconSource"}};
}

}  // namespace velvane
