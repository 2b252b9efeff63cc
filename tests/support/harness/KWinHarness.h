#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/SessionBusHarness.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane::testing {

// KWin for one test: `kwin_wayland --virtual --xwayland` on a private session bus (with the
// private HOME and XDG_* folders of SessionBusHarness) and a private XDG_RUNTIME_DIR, run from
// a copy of the binary, since the packaged one carries a file capability that a container may
// refuse. Its restricted protocols are open to every client, so that the tests' helpers can
// press keys through fake input. While it runs, WAYLAND_DISPLAY, DISPLAY and XAUTHORITY point at
// it, so that the test's clients (weston-terminal, xterm) open their windows there. Everything is
// ended by process ID on destruction.
class KWinHarness {
  public:
    // The first program the harness needs that is not installed; none when all are.
    static std::optional<std::string> missingProgram();

    // Throws std::runtime_error when KWin does not come up.
    KWinHarness();
    KWinHarness(const KWinHarness&) = delete;
    KWinHarness& operator=(const KWinHarness&) = delete;
    ~KWinHarness();

    const SessionBusHarness& bus() const { return *bus_; }
    std::filesystem::path userApplications() const;

    // Ends KWin (and its XWayland) while the test goes on, as when the compositor crashes.
    void stopCompositor();
    // Starts KWin again on the same bus and display name.
    void startCompositor();
    bool compositorRunning() const { return kwin_ != nullptr; }
    // Whether KWin is started and has not exited: still there to be waited for.
    bool running() { return kwin_ != nullptr && !kwin_->hasExited(); }
    // What KWin has written to its standard error, for a failing test to show.
    std::string compositorLog() const;

    // Runs a script of the test's own in KWin once, as the user's own doing (minimizing or
    // activating a window); returns once KWin has started it.
    void runScript(const std::string& body);
    // Unloads a script of that name, as another program talking to KWin could.
    void unloadScript(const std::string& name);

  private:
    void writeStartNotice() const;
    void waitUntilReady();

    std::unique_ptr<SessionBusHarness> bus_;
    TemporaryDirectory runtime_;
    TemporaryDirectory folder_;
    std::list<ScopedEnvironment> environment_;
    std::list<ScopedEnvironment> displays_;
    std::unique_ptr<ChildProcess> kwin_;
    int scripts_ = 0;
};

}  // namespace velvane::testing
