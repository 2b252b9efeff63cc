#include "tests/support/fakes/FakeGlobalShortcutService.h"

#include <algorithm>

namespace velvane::testing {

void FakeGlobalShortcutService::define(const std::string& name,
                                       const KeyCombination& defaultCombination) {
    Shortcut& shortcut = shortcuts_[name];
    if (shortcut.definitions++ == 0) {
        shortcut.defaultCombination = defaultCombination;
        shortcut.combination = defaultCombination;
        putInForce(name, shortcut);
    }
}

void FakeGlobalShortcutService::onKeyDown(const std::string& name, Handler handler) {
    shortcuts_[name].onKeyDown = std::move(handler);
}

void FakeGlobalShortcutService::onKeyUp(const std::string& name, Handler handler) {
    shortcuts_[name].onKeyUp = std::move(handler);
}

void FakeGlobalShortcutService::record(const std::string& name, const KeyCombination& combination) {
    if (defined(name) != nullptr) {
        shortcuts_[name].combination = combination;
        shortcuts_[name].failure.reset();
        putInForce(name, shortcuts_[name]);
    }
}

void FakeGlobalShortcutService::clear(const std::string& name) {
    if (defined(name) != nullptr) {
        shortcuts_[name].combination.reset();
        shortcuts_[name].failure.reset();
    }
}

std::optional<KeyCombination> FakeGlobalShortcutService::combination(
    const std::string& name) const {
    const Shortcut* shortcut = defined(name);
    return shortcut != nullptr ? shortcut->combination : std::nullopt;
}

std::string FakeGlobalShortcutService::displayText(const std::string& name) const {
    const auto keys = combination(name);
    return keys ? keys->displayText() : std::string();
}

std::optional<ShortcutFailure> FakeGlobalShortcutService::failure(const std::string& name) const {
    const Shortcut* shortcut = defined(name);
    return shortcut != nullptr ? shortcut->failure : std::nullopt;
}

void FakeGlobalShortcutService::press(const std::string& name) {
    use(name, &Shortcut::onKeyDown);
}

void FakeGlobalShortcutService::release(const std::string& name) {
    use(name, &Shortcut::onKeyUp);
}

void FakeGlobalShortcutService::fail(const std::string& name, ShortcutFailure failure) {
    shortcuts_[name].failure = failure;
    if (onFailure_) {
        onFailure_(name, failure);
    }
}

void FakeGlobalShortcutService::holdElsewhere(const KeyCombination& combination) {
    heldElsewhere_.push_back(combination);
}

void FakeGlobalShortcutService::removeFromKeyboard(const std::string& key) {
    missingKeys_.push_back(key);
}

int FakeGlobalShortcutService::definitionCount(const std::string& name) const {
    const auto found = shortcuts_.find(name);
    return found != shortcuts_.end() ? found->second.definitions : 0;
}

std::optional<KeyCombination> FakeGlobalShortcutService::defaultCombination(
    const std::string& name) const {
    const Shortcut* shortcut = defined(name);
    return shortcut != nullptr ? std::optional(shortcut->defaultCombination) : std::nullopt;
}

const FakeGlobalShortcutService::Shortcut* FakeGlobalShortcutService::defined(
    const std::string& name) const {
    const auto found = shortcuts_.find(name);
    return found != shortcuts_.end() && found->second.definitions > 0 ? &found->second : nullptr;
}

void FakeGlobalShortcutService::putInForce(const std::string& name, Shortcut& shortcut) {
    const auto failure = shortcut.combination ? failureOf(*shortcut.combination) : std::nullopt;
    const bool isNewFailure = failure && failure != shortcut.failure;
    shortcut.failure = failure;
    if (isNewFailure && onFailure_) {
        onFailure_(name, *failure);
    }
}

std::optional<ShortcutFailure> FakeGlobalShortcutService::failureOf(
    const KeyCombination& combination) const {
    if (std::ranges::find(missingKeys_, combination.key) != missingKeys_.end()) {
        return ShortcutFailure::keyNotOnKeyboard;
    }
    if (std::ranges::find(heldElsewhere_, combination) != heldElsewhere_.end()) {
        return ShortcutFailure::heldByAnotherClient;
    }
    return std::nullopt;
}

void FakeGlobalShortcutService::use(const std::string& name, Handler Shortcut::*handler) {
    const Shortcut* shortcut = defined(name);
    if (shortcut == nullptr || !shortcut->combination || shortcut->failure) {
        return;
    }
    const Handler run = shortcut->*handler;
    if (run) {
        run();
    }
}

}  // namespace velvane::testing
