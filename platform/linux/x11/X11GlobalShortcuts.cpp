#include "platform/linux/x11/X11GlobalShortcuts.h"

#include <algorithm>
#include <cstdlib>

#include "platform/linux/x11/X11DetectableAutoRepeat.h"
#include "platform/linux/x11/X11KeysymNames.h"

namespace velvane {

namespace {

constexpr std::uint8_t kSentBit = 0x80;
// The core modifier bits of a key event's state; the rest are buttons and the XKB group.
constexpr std::uint16_t kModifierBits = 0xff;
constexpr std::uint8_t kBadAccess = 10;

std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> owned(xcb_generic_error_t* error) {
    return {error, &std::free};
}

std::string failureLine(const std::string& name, const KeyCombination& combination,
                        ShortcutFailure failure) {
    switch (failure) {
        case ShortcutFailure::unavailable:
            return "Velvane: sin pantalla X11, el atajo " + name + " no funciona";
        case ShortcutFailure::keyNotOnKeyboard:
            return "Velvane: el atajo " + name + " no funciona, la tecla «" + combination.key +
                   "» no está en el teclado";
        case ShortcutFailure::heldByAnotherClient:
            return "Velvane: el atajo " + name + " (" + combination.displayText() +
                   ") no funciona, otra aplicación ya lo usa";
    }
    return {};
}

}  // namespace

X11GlobalShortcuts::X11GlobalShortcuts(DefaultsDatabase& store, SystemLog& log)
    : log_(log), recorded_(store, log) {
    if (connection_.isUsable()) {
        keyboard_ = std::make_unique<X11KeyboardMap>(connection_.raw());
        if (!X11DetectableAutoRepeat::enable(connection_.raw())) {
            log_.write(
                "Velvane: el servidor X no informa de la repetición de teclas, mantener pulsado "
                "un atajo puede activarlo varias veces");
        }
        startReading();
    }
}

X11GlobalShortcuts::~X11GlobalShortcuts() = default;

void X11GlobalShortcuts::define(const std::string& name, const KeyCombination& defaultCombination) {
    X11Shortcut& shortcut = shortcuts_[name];
    if (shortcut.defined) {
        return;
    }
    shortcut.defined = true;
    shortcut.defaultCombination = defaultCombination;
    shortcut.combination = recorded_.combinationFor(name, defaultCombination);
    putInForce(name, shortcut);
}

void X11GlobalShortcuts::onKeyDown(const std::string& name, Handler handler) {
    shortcuts_[name].onKeyDown = std::move(handler);
}

void X11GlobalShortcuts::onKeyUp(const std::string& name, Handler handler) {
    shortcuts_[name].onKeyUp = std::move(handler);
}

void X11GlobalShortcuts::onFailure(FailureHandler handler) {
    onFailure_ = std::move(handler);
}

void X11GlobalShortcuts::record(const std::string& name, const KeyCombination& combination) {
    change(name, combination);
}

void X11GlobalShortcuts::clear(const std::string& name) {
    change(name, std::nullopt);
}

std::optional<KeyCombination> X11GlobalShortcuts::combination(const std::string& name) const {
    const auto found = shortcuts_.find(name);
    if (found == shortcuts_.end() || !found->second.defined) {
        return std::nullopt;
    }
    return found->second.combination;
}

std::string X11GlobalShortcuts::displayText(const std::string& name) const {
    const auto keys = combination(name);
    return keys ? keys->displayText() : std::string();
}

std::optional<ShortcutFailure> X11GlobalShortcuts::failure(const std::string& name) const {
    const auto found = shortcuts_.find(name);
    return found != shortcuts_.end() ? found->second.failure : std::nullopt;
}

void X11GlobalShortcuts::startReading() {
    notifier_ =
        std::make_unique<QSocketNotifier>(connection_.fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { onReadable(); });
}

void X11GlobalShortcuts::change(const std::string& name,
                                const std::optional<KeyCombination>& combination) {
    const auto found = shortcuts_.find(name);
    if (found == shortcuts_.end() || !found->second.defined) {
        return;
    }
    X11Shortcut& shortcut = found->second;
    recorded_.record(name, combination);
    shortcut.combination = combination;
    // A new combination's failure is reported even when the previous one failed the same way.
    shortcut.failure.reset();
    putInForce(name, shortcut);
}

void X11GlobalShortcuts::putInForce(const std::string& name, X11Shortcut& shortcut) {
    ungrab(name, shortcut);
    if (!shortcut.combination) {
        shortcut.failure.reset();
        return;
    }
    const std::optional<ShortcutFailure> failure = grabCombination(shortcut);
    const bool isNewFailure = failure && failure != shortcut.failure;
    shortcut.failure = failure;
    if (isNewFailure) {
        report(name, shortcut, *failure);
    }
    scheduleReading();
}

std::optional<ShortcutFailure> X11GlobalShortcuts::grabCombination(X11Shortcut& shortcut) {
    if (!keyboard_) {
        return ShortcutFailure::unavailable;
    }
    auto grabs = grabsFor(*shortcut.combination);
    if (!grabs) {
        return ShortcutFailure::keyNotOnKeyboard;
    }
    if (const auto failure = grab(*grabs)) {
        return failure;
    }
    shortcut.grabs = std::move(*grabs);
    return std::nullopt;
}

// After the keyboard map changed, the same keys may have other keycodes or modifier bits.
void X11GlobalShortcuts::putAllInForceAgain() {
    for (auto& [name, shortcut] : shortcuts_) {
        if (!shortcut.defined || !shortcut.combination) {
            continue;
        }
        const auto grabs = grabsFor(*shortcut.combination);
        if (!grabs || *grabs != shortcut.grabs || shortcut.failure) {
            putInForce(name, shortcut);
        }
    }
}

std::optional<std::vector<X11KeyGrab>> X11GlobalShortcuts::grabsFor(
    const KeyCombination& combination) const {
    const auto keysym = X11KeysymNames::keysym(combination.key);
    const std::vector<xcb_keycode_t> keys =
        keysym ? keyboard_->keycodes(*keysym) : std::vector<xcb_keycode_t>{};
    if (keys.empty()) {
        return std::nullopt;
    }
    const std::uint16_t modifiers = modifierMask(combination);
    const std::uint16_t numLock = keyboard_->numLockMask();
    std::vector<std::uint16_t> locks{0, XCB_MOD_MASK_LOCK};
    if (numLock != 0) {
        locks.push_back(numLock);
        locks.push_back(static_cast<std::uint16_t>(numLock | XCB_MOD_MASK_LOCK));
    }
    std::vector<X11KeyGrab> grabs;
    for (const xcb_keycode_t key : keys) {
        for (const std::uint16_t lock : locks) {
            grabs.push_back({key, static_cast<std::uint16_t>(modifiers | lock)});
        }
    }
    return grabs;
}

std::uint16_t X11GlobalShortcuts::modifierMask(const KeyCombination& combination) const {
    const std::pair<bool, unsigned> modifiers[] = {
        {combination.control, XCB_MOD_MASK_CONTROL},
        {combination.shift, XCB_MOD_MASK_SHIFT},
        {combination.alt, keyboard_->altMask()},
        {combination.super, keyboard_->superMask()},
    };
    unsigned mask = 0;
    for (const auto& [held, bit] : modifiers) {
        mask |= held ? bit : 0U;
    }
    return static_cast<std::uint16_t>(mask);
}

// All of them or none. Another client holding one of them makes the server answer BadAccess.
std::optional<ShortcutFailure> X11GlobalShortcuts::grab(const std::vector<X11KeyGrab>& grabs) {
    xcb_connection_t* x = connection_.raw();
    std::vector<xcb_void_cookie_t> cookies;
    for (const X11KeyGrab& keys : grabs) {
        cookies.push_back(xcb_grab_key_checked(x, 0, connection_.root(), keys.modifiers,
                                               keys.keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    }
    std::optional<ShortcutFailure> failure;
    for (const xcb_void_cookie_t cookie : cookies) {
        const auto error = owned(xcb_request_check(x, cookie));
        if (error && error->error_code == kBadAccess) {
            failure = ShortcutFailure::heldByAnotherClient;
        } else if (error && !failure) {
            failure = ShortcutFailure::unavailable;
        }
    }
    if (failure) {
        for (const X11KeyGrab& keys : grabs) {
            xcb_ungrab_key(x, keys.keycode, connection_.root(), keys.modifiers);
        }
        connection_.flush();
    }
    return failure;
}

void X11GlobalShortcuts::ungrab(const std::string& name, X11Shortcut& shortcut) {
    for (const X11KeyGrab& keys : shortcut.grabs) {
        xcb_ungrab_key(connection_.raw(), keys.keycode, connection_.root(), keys.modifiers);
    }
    if (!shortcut.grabs.empty()) {
        connection_.flush();
    }
    shortcut.grabs.clear();
    if (heldName_ == name) {
        heldKey_ = 0;
    }
}

void X11GlobalShortcuts::report(const std::string& name, const X11Shortcut& shortcut,
                                ShortcutFailure failure) {
    log_.write(failureLine(name, *shortcut.combination, failure));
    if (onFailure_) {
        onFailure_(name, failure);
    }
}

void X11GlobalShortcuts::onReadable() {
    std::vector<Use> uses;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.raw())) {
        take(*event, uses);
        std::free(event);
    }
    if (xcb_connection_has_error(connection_.raw()) != 0) {
        notifier_->setEnabled(false);
    }
    run(uses);
}

// Events that xcb read while waiting for a reply are queued without the socket becoming
// readable again for them.
void X11GlobalShortcuts::scheduleReading() {
    if (notifier_) {
        QMetaObject::invokeMethod(
            notifier_.get(), [this] { onReadable(); }, Qt::QueuedConnection);
    }
}

void X11GlobalShortcuts::take(xcb_generic_event_t& event, std::vector<Use>& uses) {
    switch (event.response_type & ~kSentBit) {
        case XCB_KEY_PRESS:
            pressed(reinterpret_cast<const xcb_key_press_event_t&>(event), uses);
            break;
        case XCB_KEY_RELEASE:
            released(reinterpret_cast<const xcb_key_release_event_t&>(event), uses);
            break;
        case XCB_MAPPING_NOTIFY:
            if (keyboard_->refresh(reinterpret_cast<xcb_mapping_notify_event_t&>(event))) {
                putAllInForceAgain();
            }
            break;
        default:
            break;
    }
}

// While a key is held its repeats come as presses alone, and so do other keys pressed meanwhile.
void X11GlobalShortcuts::pressed(const xcb_key_press_event_t& event, std::vector<Use>& uses) {
    if (heldKey_ != 0) {
        return;
    }
    const X11KeyGrab keys{event.detail, static_cast<std::uint16_t>(event.state & kModifierBits)};
    for (const auto& [name, shortcut] : shortcuts_) {
        if (std::find(shortcut.grabs.begin(), shortcut.grabs.end(), keys) != shortcut.grabs.end()) {
            heldName_ = name;
            heldKey_ = event.detail;
            uses.emplace_back(name, &X11Shortcut::onKeyDown);
            return;
        }
    }
}

void X11GlobalShortcuts::released(const xcb_key_release_event_t& event, std::vector<Use>& uses) {
    if (heldKey_ == 0 || event.detail != heldKey_) {
        return;
    }
    heldKey_ = 0;
    uses.emplace_back(heldName_, &X11Shortcut::onKeyUp);
}

// A handler may record or clear shortcuts, so each is looked up afresh and run from a copy.
void X11GlobalShortcuts::run(const std::vector<Use>& uses) {
    for (const auto& [name, handlerOf] : uses) {
        const auto found = shortcuts_.find(name);
        if (found == shortcuts_.end() || !found->second.combination) {
            continue;
        }
        const Handler handler = found->second.*handlerOf;
        if (handler) {
            handler();
        }
    }
}

}  // namespace velvane
