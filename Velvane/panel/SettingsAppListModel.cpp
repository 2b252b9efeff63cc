#include "Velvane/panel/SettingsAppListModel.h"

#include <utility>

#include "Velvane/panel/LocalizedContainment.h"

namespace velvane {

SettingsAppListModel::SettingsAppListModel(SettingsModel& settings, Catalog runningApps,
                                           Catalog installedApps, QObject* parent)
    : QAbstractListModel(parent),
      settings_(settings),
      runningApps_(std::move(runningApps)),
      installedApps_(std::move(installedApps)),
      entries_(runningApps_()) {
    filtered_ = entries_;
    connect(&settings_, &SettingsModel::prefsChanged, this,
            &SettingsAppListModel::selectionMayHaveChanged);
}

void SettingsAppListModel::setShowingInstalled(bool installed) {
    if (installed == showingInstalled_) {
        return;
    }
    showingInstalled_ = installed;
    entries_ = installed ? installedApps_() : runningApps_();
    refilter();
    emit showingInstalledChanged();
}

void SettingsAppListModel::setQuery(const QString& query) {
    if (query == query_) {
        return;
    }
    query_ = query;
    refilter();
    emit queryChanged();
}

// Only an exactly empty query shows everything; the names are compared in the window's
// language.
void SettingsAppListModel::refilter() {
    const int before = count();
    beginResetModel();
    filtered_.clear();
    filteredLang_ = QString::fromStdString(settings_.lang());
    const LocalizedContainment containment(filteredLang_);
    for (const CatalogEntry& entry : entries_) {
        if (query_.isEmpty() || containment.contains(QString::fromStdString(entry.name), query_)) {
            filtered_.push_back(entry);
        }
    }
    endResetModel();
    if (count() != before) {
        emit countChanged();
    }
}

void SettingsAppListModel::toggle(int row) {
    if (row < 0 || row >= count()) {
        return;
    }
    // The model's change re-renders the rows, so the entry is copied first.
    const CatalogEntry entry = filtered_[static_cast<std::size_t>(row)];
    settings_.toggle(entry);
}

void SettingsAppListModel::selectionMayHaveChanged() {
    if (!query_.isEmpty() && QString::fromStdString(settings_.lang()) != filteredLang_) {
        refilter();
        return;
    }
    if (!filtered_.empty()) {
        emit dataChanged(index(0), index(count() - 1), {static_cast<int>(Role::selected)});
    }
}

int SettingsAppListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant SettingsAppListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const CatalogEntry& entry = filtered_[static_cast<std::size_t>(index.row())];
    switch (static_cast<Role>(role)) {
        case Role::bundleID:
            return QString::fromStdString(entry.bundleID);
        case Role::name:
            return QString::fromStdString(entry.name);
        case Role::selected:
            return settings_.isSelected(entry);
    }
    return {};
}

QHash<int, QByteArray> SettingsAppListModel::roleNames() const {
    return {{static_cast<int>(Role::bundleID), "bundleID"},
            {static_cast<int>(Role::name), "name"},
            {static_cast<int>(Role::selected), "selected"}};
}

}  // namespace velvane
