#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane::testing {

// The desktop portal with KDE's backend on the test's session bus (a running KWinHarness's):
// xdg-desktop-portal-kde, drawn offscreen since it shows no window here, and
// xdg-desktop-portal choosing it for XDG_CURRENT_DESKTOP=KDE. Both are ended by process ID on
// destruction.
class KdePortalHarness {
  public:
    static constexpr const char* backendPath =
        "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde";
    static constexpr const char* portalPath = "/usr/libexec/xdg-desktop-portal";

    // The first program the harness needs that is not installed; none when all are.
    static std::optional<std::string> missingProgram();

    // Throws std::runtime_error when the portal does not offer GlobalShortcuts in time.
    KdePortalHarness();
    KdePortalHarness(const KdePortalHarness&) = delete;
    KdePortalHarness& operator=(const KdePortalHarness&) = delete;
    ~KdePortalHarness();

    // The keys (as Qt key codes with their modifiers) that KDE's global shortcut service has
    // bound to a shortcut of Velvane's portal session, whose token is `session`; the portal
    // binds them a moment after it has opened the session.
    static std::vector<int> boundKeys(const std::string& session, const std::string& shortcut);

  private:
    TemporaryDirectory folder_;
    std::unique_ptr<ChildProcess> backend_;
    std::unique_ptr<ChildProcess> portal_;
};

// Presses and releases keys through KWin's fake input on $WAYLAND_DISPLAY, each event
// "press:CODE" or "release:CODE" with a Linux input key code; returns once KWin has handled
// them. Throws std::runtime_error when the helper program fails.
void pressKeysThroughKWin(const std::vector<std::string>& events);
// Whether the helper program was built (plasma-wayland-protocols was installed).
bool fakeKeysAvailable();

}  // namespace velvane::testing
