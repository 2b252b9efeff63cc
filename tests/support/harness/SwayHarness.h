#pragma once

#include <cstdint>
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

// A headless sway for one test, with XWayland, its own session bus and a private
// XDG_RUNTIME_DIR that holds its Wayland and IPC sockets. sway refuses to run as root, so a
// test run by root starts it in a user namespace of its own as an ordinary user. WAYLAND_DISPLAY,
// DISPLAY (its XWayland), SWAYSOCK and XDG_DATA_DIRS (two empty folders) point at it while it
// lives; the environment is put back on destruction.
//
// It reads back sway's state by itself, through swaymsg, so that a test can check what the code
// under test did without trusting that code's own view.
class SwayHarness {
  public:
    // The first program the harness needs that is not installed; none when all are.
    static std::optional<std::string> missingProgram();

    // Throws std::runtime_error when sway or its XWayland does not come up.
    SwayHarness();
    SwayHarness(const SwayHarness&) = delete;
    SwayHarness& operator=(const SwayHarness&) = delete;
    ~SwayHarness();

    const std::filesystem::path& folder() const { return folder_.path(); }
    const std::filesystem::path& socketPath() const { return socket_; }
    const std::string& waylandDisplay() const { return waylandDisplay_; }
    std::filesystem::path systemApplications() const;

    // Ends sway while the test goes on, as when the session ends or sway crashes under a
    // client, and starts it again on the same IPC socket.
    void stop();
    void start();
    // Stops sway's process and lets it go on, as when it hangs.
    // Whether sway is still there to be waited for.
    bool running();
    void freeze();
    void thaw();

    // Runs a sway command as the user's key bindings would; false when sway refuses it.
    bool command(const std::string& command);

    // What sway's own tree says of a window, by container id.
    bool exists(std::uint64_t window);
    bool inScratchpad(std::uint64_t window);
    bool isFloating(std::uint64_t window);
    // The name of the workspace the window is on; empty when sway does not list it.
    std::string workspaceOf(std::uint64_t window);
    std::optional<std::uint64_t> focusedWindow();
    // The window of this process that sway lists; none while there is none.
    std::optional<std::uint64_t> windowOf(std::int64_t processID);

  private:
    struct WindowFacts {
        bool inScratchpad = false;
        bool floating = false;
        bool focused = false;
        std::int64_t processID = 0;
        std::string workspace;
    };

    void writeConfiguration() const;
    std::string swaymsg(const std::vector<std::string>& arguments);
    std::optional<WindowFacts> facts(std::uint64_t window);
    std::vector<std::pair<std::uint64_t, WindowFacts>> allWindows();

    TemporaryDirectory folder_;
    SessionBusHarness bus_;
    std::list<ScopedEnvironment> environment_;
    std::optional<ScopedEnvironment> waylandEnvironment_;
    std::optional<ScopedEnvironment> displayEnvironment_;
    std::filesystem::path socket_;
    std::string waylandDisplay_;
    std::unique_ptr<ChildProcess> sway_;
};

}  // namespace velvane::testing
