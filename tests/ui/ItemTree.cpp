#include "tests/ui/ItemTree.h"

namespace velvane::testing::ItemTree {

QQuickItem* find(QObject* scope, const std::function<bool(QQuickItem*)>& matches) {
    if (auto* item = qobject_cast<QQuickItem*>(scope)) {
        if (matches(item)) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = find(child, matches)) {
                return found;
            }
        }
    }
    for (QObject* child : scope->children()) {
        if (QQuickItem* found = find(child, matches)) {
            return found;
        }
    }
    return nullptr;
}

void collectVisible(QQuickItem* item, const std::function<bool(QQuickItem*)>& wanted,
                    std::vector<QQuickItem*>& found) {
    if (!item->isVisible()) {
        return;
    }
    if (wanted(item)) {
        found.push_back(item);
    }
    for (QQuickItem* child : item->childItems()) {
        collectVisible(child, wanted, found);
    }
}

}  // namespace velvane::testing::ItemTree
