#pragma once

#include <QObject>
#include <QQuickItem>
#include <functional>
#include <vector>

namespace velvane::testing::ItemTree {

// The first item inside `scope` that matches, items before other children (popups); null when
// none.
QQuickItem* find(QObject* scope, const std::function<bool(QQuickItem*)>& matches);

// Every visible item below `item`, itself included, that is wanted, in tree order; nothing below
// a hidden item.
void collectVisible(QQuickItem* item, const std::function<bool(QQuickItem*)>& wanted,
                    std::vector<QQuickItem*>& found);

}  // namespace velvane::testing::ItemTree
