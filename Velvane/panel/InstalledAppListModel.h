#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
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
    // Looked up the first time a view asks for a row's icon, so that a long list costs only
    // the lookups of the rows on screen.
    mutable std::vector<std::optional<QString>> iconSources_;

    const QString& iconSourceAt(std::size_t row) const;
};

}  // namespace velvane
