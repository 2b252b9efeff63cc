#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <sys/types.h>

#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/TestWindow.h"

namespace velvane::testing {

// One process of velvane-test-window on the display in $DISPLAY. Each call returns once the X
// server has handled it; whether the window manager has taken a window on is for the test to
// wait for.
class XTestClient {
  public:
    // Throws std::runtime_error when the program does not start or cannot reach the display.
    XTestClient();

    pid_t pid() const { return process_.pid(); }

    // The new window's ID. Throws std::runtime_error when the client refuses the window.
    std::uint32_t map(const TestWindow& window);
    void destroy(const std::string& name);
    // Makes `root` the process's root folder, as a Flatpak sandbox does; false when the
    // system does not allow it.
    bool enterSandbox(const std::filesystem::path& root);
    // Ends the client and with it every window it mapped.
    void quit() { process_.stop(); }

  private:
    std::string command(const std::string& line);

    ChildProcess process_;
};

}  // namespace velvane::testing
