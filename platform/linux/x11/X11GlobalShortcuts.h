#pragma once

#include <QSocketNotifier>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DefaultsDatabase.h"
#include "platform/GlobalShortcutService.h"
#include "platform/SystemLog.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11KeyboardMap.h"
#include "platform/linux/x11/X11Shortcut.h"
#include "platform/linux/xdg/RecordedShortcutsFile.h"

namespace velvane {

// Global shortcuts on the X display named by $DISPLAY: each combination is grabbed on the root
// window of a connection of its own, read on the GUI thread's Qt event loop. That connection
// asks XKB for detectable auto-repeat, so that holding the keys repeats only the press, without
// changing how Qt's own connection sees the keyboard.
//
// A press of a combination starts a use and the release of its key ends it, whatever modifiers
// were released before: once the press is grabbed, the server sends every key event to this
// connection until that key is released. A combination that cannot be grabbed (another client
// holds it, or no key carries its key name) is logged and reported once, and left out; the
// others stay in force. The user's choices are kept in the store under "shortcuts.json"; a
// document there that cannot be read leaves every shortcut at its default and stays as it is
// until the user records or clears one, when it is first set aside.
class X11GlobalShortcuts : public GlobalShortcutService {
  public:
    // `store` and `log` must outlive the service. Without a display every shortcut is kept but
    // none is in force.
    X11GlobalShortcuts(DefaultsDatabase& store, SystemLog& log);
    X11GlobalShortcuts(const X11GlobalShortcuts&) = delete;
    X11GlobalShortcuts& operator=(const X11GlobalShortcuts&) = delete;
    ~X11GlobalShortcuts() override;

    void define(const std::string& name, const KeyCombination& defaultCombination) override;
    void onKeyDown(const std::string& name, Handler handler) override;
    void onKeyUp(const std::string& name, Handler handler) override;
    void onFailure(FailureHandler handler) override;
    void record(const std::string& name, const KeyCombination& combination) override;
    void clear(const std::string& name) override;
    std::optional<KeyCombination> combination(const std::string& name) const override;
    std::string displayText(const std::string& name) const override;
    std::optional<ShortcutFailure> failure(const std::string& name) const override;

  private:
    using Use = std::pair<std::string, Handler X11Shortcut::*>;

    void startReading();
    void change(const std::string& name, const std::optional<KeyCombination>& combination);

    void putInForce(const std::string& name, X11Shortcut& shortcut);
    void putAllInForceAgain();
    std::optional<ShortcutFailure> grabCombination(X11Shortcut& shortcut);
    std::optional<std::vector<X11KeyGrab>> grabsFor(const KeyCombination& combination) const;
    std::uint16_t modifierMask(const KeyCombination& combination) const;
    std::optional<ShortcutFailure> grab(const std::vector<X11KeyGrab>& grabs);
    void ungrab(const std::string& name, X11Shortcut& shortcut);
    void report(const std::string& name, const X11Shortcut& shortcut, ShortcutFailure failure);

    void onReadable();
    void scheduleReading();
    void take(xcb_generic_event_t& event, std::vector<Use>& uses);
    void pressed(const xcb_key_press_event_t& event, std::vector<Use>& uses);
    void released(const xcb_key_release_event_t& event, std::vector<Use>& uses);
    void run(const std::vector<Use>& uses);

    X11Connection connection_;
    std::unique_ptr<X11KeyboardMap> keyboard_;
    SystemLog& log_;
    RecordedShortcutsFile recorded_;
    std::map<std::string, X11Shortcut, std::less<>> shortcuts_;
    FailureHandler onFailure_;
    // The shortcut whose key is down, from its press until the key's release; 0: none.
    std::string heldName_;
    xcb_keycode_t heldKey_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velvane
