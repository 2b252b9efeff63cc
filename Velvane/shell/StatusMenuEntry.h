#pragma once

#include <QString>
#include <functional>

namespace velvane {

// One line of the status menu: a separator, or a titled entry that runs its action when
// chosen. An entry without an action is shown disabled.
struct StatusMenuEntry {
    static StatusMenuEntry separator() { return {{}, {}, true}; }

    QString title;
    std::function<void()> action;
    bool isSeparator = false;

    bool enabled() const { return !isSeparator && action != nullptr; }
};

}  // namespace velvane
