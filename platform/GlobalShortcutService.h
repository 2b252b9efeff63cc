#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/KeyCombination.h"
#include "platform/ShortcutFailure.h"

namespace velvane {

// System-wide keyboard shortcuts, each under a name, acting wherever the keyboard focus is. The
// user's own combination for a name, once recorded or cleared, is kept across runs. Every call
// is made on the GUI thread, and every handler runs there.
class GlobalShortcutService {
  public:
    using Handler = std::function<void()>;
    using FailureHandler = std::function<void(const std::string& name, ShortcutFailure failure)>;

    virtual ~GlobalShortcutService() = default;

    // Defines `name` and puts its combination in force: the one the user recorded, else
    // `defaultCombination`; none when the user cleared it. A name is defined once; later calls
    // change nothing.
    virtual void define(const std::string& name, const KeyCombination& defaultCombination) = 0;

    // `handler` runs once each time the user presses the combination of `name`; holding the keys
    // does not run it again. Replaces the name's earlier handler.
    virtual void onKeyDown(const std::string& name, Handler handler) = 0;
    // `handler` runs once each time the user releases the combination of `name` (its key, the
    // modifiers being released before or after it); never while the shortcut is cleared.
    // Replaces the name's earlier handler.
    virtual void onKeyUp(const std::string& name, Handler handler) = 0;
    // `handler` runs each time a combination cannot be put in force, once per combination.
    virtual void onFailure(FailureHandler handler) = 0;

    // Makes `combination` the one of the defined shortcut `name`, in place of its default, and
    // keeps it. Nothing happens for a name not defined.
    virtual void record(const std::string& name, const KeyCombination& combination) = 0;
    // Leaves the defined shortcut `name` without a combination until the user records one.
    virtual void clear(const std::string& name) = 0;

    // The combination of `name`; none when it is cleared or not defined.
    virtual std::optional<KeyCombination> combination(const std::string& name) const = 0;
    // The combination as the user reads it ("Ctrl+Alt+Super+H"); empty when there is none.
    virtual std::string displayText(const std::string& name) const = 0;
    // Why the combination of `name` is not in force; none when it is, or when there is none.
    virtual std::optional<ShortcutFailure> failure(const std::string& name) const = 0;
};

}  // namespace velvane
