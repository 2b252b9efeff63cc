#include "tests/support/fakes/FakeGlobalShortcutService.h"

namespace velvane::testing {

void FakeGlobalShortcutService::define(const std::string& name,
                                       const KeyCombination& defaultCombination) {
    Shortcut& shortcut = shortcuts_[name];
    if (shortcut.definitions++ == 0) {
        shortcut.defaultCombination = defaultCombination;
        shortcut.combination = defaultCombination;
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

void FakeGlobalShortcutService::use(const std::string& name, Handler Shortcut::*handler) {
    const Shortcut* shortcut = defined(name);
    if (shortcut == nullptr || !shortcut->combination) {
        return;
    }
    const Handler run = shortcut->*handler;
    if (run) {
        run();
    }
}

}  // namespace velvane::testing
