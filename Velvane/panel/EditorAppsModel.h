#pragma once

#include <QByteArray>
#include <QConcatenateTablesProxyModel>
#include <QHash>

#include <QtQml/qqmlregistration.h>

namespace velvane {

// The private-apps editor's one list: the rows of each list added, one list after the other.
// Its roles are those of the first list, which every later list must also have.
class EditorAppsModel : public QConcatenateTablesProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The readiness panel's view model provides its lists.")

  public:
    explicit EditorAppsModel(QObject* parent = nullptr);

    // The concatenation of Qt 6.4 names no role, so a view could not read its rows by name.
    QHash<int, QByteArray> roleNames() const override;
};

}  // namespace velvane
