#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

#include "Velvane/panel/AppIconSource.h"
#include "Velvane/privacy/CatalogEntry.h"

namespace velvane {

// The installed applications, in catalog order. A row's roles are bundleID, name and
// iconSource.
class InstalledAppListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    enum class Role { bundleID = Qt::UserRole + 1, name, iconSource };

    explicit InstalledAppListModel(AppIconSource iconSource, QObject* parent = nullptr);

    // Lists these entries from now on.
    void setEntries(std::vector<CatalogEntry> entries);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  private:
    AppIconSource iconSource_;
    std::vector<CatalogEntry> entries_;
    // Looked up once per entry when the entries are given.
    std::vector<QString> iconSources_;
};

}  // namespace velvane
