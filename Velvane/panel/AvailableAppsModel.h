#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <set>

#include <QtQml/qqmlregistration.h>

namespace velvane {

// The installed applications the private-apps editor offers to add, over an
// InstalledAppListModel: those that are not private applications and, for a non-empty query,
// whose names contain the query in the user's locale, ignoring case; in catalog order.
class AvailableAppsModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The readiness panel's view model provides its lists.")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    explicit AvailableAppsModel(QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    // The applications that are private already, and so never offered.
    void setPrivateBundleIDs(std::set<QString> bundleIDs);
    int count() const { return rowCount(); }

  signals:
    void queryChanged();
    void countChanged();

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    bool matchesQuery(const QString& name) const;
    void refilter();
    void noticeCount();

    QString query_;
    std::set<QString> privateBundleIDs_;
    // The count last announced.
    int count_ = 0;
};

}  // namespace velvane
