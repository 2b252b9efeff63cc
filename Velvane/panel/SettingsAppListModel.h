#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include <QtQml/qqmlregistration.h>

#include "Velvane/panel/SettingsModel.h"
#include "Velvane/privacy/CatalogEntry.h"

namespace velvane {

// The Apps tab's list: the running or the installed applications, those whose names contain
// the query, each with whether it is a private application. A row's roles are bundleID, name
// and selected.
class SettingsAppListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window makes the Apps tab's list.")
    Q_PROPERTY(bool showingInstalled READ showingInstalled WRITE setShowingInstalled NOTIFY
                   showingInstalledChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum class Role { bundleID = Qt::UserRole + 1, name, selected };

    using Catalog = std::function<std::vector<CatalogEntry>()>;

    // Starts with the running applications.
    SettingsAppListModel(SettingsModel& settings, Catalog runningApps, Catalog installedApps,
                         QObject* parent = nullptr);

    bool showingInstalled() const { return showingInstalled_; }
    // Reads the chosen catalog afresh; the query stays.
    void setShowingInstalled(bool installed);
    QString query() const { return query_; }
    void setQuery(const QString& query);
    int count() const { return static_cast<int>(filtered_.size()); }
    const std::vector<CatalogEntry>& filtered() const { return filtered_; }

    // Adds the row's application to the private ones, or removes it.
    Q_INVOKABLE void toggle(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void showingInstalledChanged();
    void queryChanged();
    void countChanged();

  private:
    void refilter();
    void selectionMayHaveChanged();

    SettingsModel& settings_;
    Catalog runningApps_;
    Catalog installedApps_;
    bool showingInstalled_ = false;
    QString query_;
    std::vector<CatalogEntry> entries_;
    std::vector<CatalogEntry> filtered_;
    // The language the query was last applied in.
    QString filteredLang_;
};

}  // namespace velvane
