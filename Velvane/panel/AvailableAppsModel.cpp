#include "Velvane/panel/AvailableAppsModel.h"

#include <QLocale>
#include <utility>

#include "Velvane/panel/InstalledAppListModel.h"

namespace velvane {

namespace {

QString roleText(const QModelIndex& index, InstalledAppListModel::Role role) {
    return index.data(static_cast<int>(role)).toString();
}

}  // namespace

AvailableAppsModel::AvailableAppsModel(QObject* parent) : QSortFilterProxyModel(parent) {
    const auto countMayHaveChanged = [this] { noticeCount(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, countMayHaveChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, countMayHaveChanged);
    connect(this, &QAbstractItemModel::modelReset, this, countMayHaveChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, countMayHaveChanged);
}

void AvailableAppsModel::setQuery(const QString& query) {
    if (query == query_) {
        return;
    }
    query_ = query;
    refilter();
    emit queryChanged();
}

void AvailableAppsModel::setPrivateBundleIDs(std::set<QString> bundleIDs) {
    if (bundleIDs == privateBundleIDs_) {
        return;
    }
    privateBundleIDs_ = std::move(bundleIDs);
    refilter();
}

// Until a row has been asked for, the proxy announces no row changes, so the count is checked
// here as well.
void AvailableAppsModel::refilter() {
    invalidateFilter();
    noticeCount();
}

void AvailableAppsModel::noticeCount() {
    const int now = rowCount();
    if (now != count_) {
        count_ = now;
        emit countChanged();
    }
}

bool AvailableAppsModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex entry = sourceModel()->index(sourceRow, 0, sourceParent);
    if (privateBundleIDs_.contains(roleText(entry, InstalledAppListModel::Role::bundleID))) {
        return false;
    }
    return matchesQuery(roleText(entry, InstalledAppListModel::Role::name));
}

bool AvailableAppsModel::matchesQuery(const QString& name) const {
    const QLocale locale;
    const QString needle = locale.toLower(query_);
    return needle.isEmpty() || locale.toLower(name).contains(needle, Qt::CaseInsensitive);
}

}  // namespace velvane
