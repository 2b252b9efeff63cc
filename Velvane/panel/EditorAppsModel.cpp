#include "Velvane/panel/EditorAppsModel.h"

#include <QList>

namespace velvane {

EditorAppsModel::EditorAppsModel(QObject* parent) : QConcatenateTablesProxyModel(parent) {}

QHash<int, QByteArray> EditorAppsModel::roleNames() const {
    const QList<QAbstractItemModel*> lists = sourceModels();
    if (lists.isEmpty()) {
        return QConcatenateTablesProxyModel::roleNames();
    }
    return lists.first()->roleNames();
}

}  // namespace velvane
