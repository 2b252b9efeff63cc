#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include <QtQml/qqmlregistration.h>

#include "Velvane/panel/AppIconSource.h"
#include "Velvane/privacy/PrivateAppRow.h"

namespace velvane {

// The private applications with their visibility now, in the order of the preferences. A row's
// roles are bundleID, name, iconSource and visibility ("visible", "hidden" or "notRunning").
class PrivateAppListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The readiness panel's view model provides its lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum class Role { bundleID = Qt::UserRole + 1, name, iconSource, visibility };

    explicit PrivateAppListModel(AppIconSource iconSource, QObject* parent = nullptr);

    // Lists these rows from now on; rows equal to the listed ones change nothing.
    void setRows(std::vector<PrivateAppRow> rows);
    const std::vector<PrivateAppRow>& rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void countChanged();

  private:
    AppIconSource iconSource_;
    std::vector<PrivateAppRow> rows_;
    // Looked up the first time a view asks for a row's icon, so that a long list costs only
    // the lookups of the rows on screen.
    mutable std::vector<std::optional<QString>> iconSources_;

    const QString& iconSourceAt(std::size_t row) const;
};

}  // namespace velvane
