#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/GlobalShortcutService.h"

namespace velvane::testing {

// A global-shortcut service whose shortcuts the test uses with press() and release(), acting as
// the real one: a press runs the name's key-down handler, a release its key-up handler, neither
// while the shortcut is cleared, undefined or not in force. A combination another application
// holds, or whose key the keyboard lacks, is not put in force when it is defined or recorded;
// its failure is known when the call returns and reported once. A name keeps its first definition;
// the test reads how often it was defined and with which default.
class FakeGlobalShortcutService : public GlobalShortcutService {
  public:
    void define(const std::string& name, const KeyCombination& defaultCombination) override;
    void onKeyDown(const std::string& name, Handler handler) override;
    void onKeyUp(const std::string& name, Handler handler) override;
    void onFailure(FailureHandler handler) override { onFailure_ = std::move(handler); }
    void record(const std::string& name, const KeyCombination& combination) override;
    void clear(const std::string& name) override;
    std::optional<KeyCombination> combination(const std::string& name) const override;
    std::string displayText(const std::string& name) const override;
    std::optional<ShortcutFailure> failure(const std::string& name) const override;

    void press(const std::string& name);
    void release(const std::string& name);
    // The combination of `name` cannot be put in force, as when another application holds it.
    void fail(const std::string& name, ShortcutFailure failure);
    // From now on another application holds `combination`.
    void holdElsewhere(const KeyCombination& combination);
    // From now on the keyboard has no key named `key`.
    void removeFromKeyboard(const std::string& key);

    int definitionCount(const std::string& name) const;
    std::optional<KeyCombination> defaultCombination(const std::string& name) const;

  private:
    struct Shortcut {
        int definitions = 0;
        KeyCombination defaultCombination = {};
        std::optional<KeyCombination> combination = std::nullopt;
        std::optional<ShortcutFailure> failure = std::nullopt;
        Handler onKeyDown = {};
        Handler onKeyUp = {};
    };

    const Shortcut* defined(const std::string& name) const;
    void putInForce(const std::string& name, Shortcut& shortcut);
    std::optional<ShortcutFailure> failureOf(const KeyCombination& combination) const;
    void use(const std::string& name, Handler Shortcut::*handler);

    std::map<std::string, Shortcut> shortcuts_;
    std::vector<KeyCombination> heldElsewhere_;
    std::vector<std::string> missingKeys_;
    FailureHandler onFailure_;
};

}  // namespace velvane::testing
