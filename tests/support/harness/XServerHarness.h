#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane::testing {

// A private X display for one test: Xvfb on a display number it picks itself, reachable only
// through its local socket and a fresh authorization cookie, with openbox managing it. HOME and
// the XDG_* folders point into a temporary folder (XDG_DATA_DIRS at two empty folders there),
// and DISPLAY and XAUTHORITY at the server. Everything is ended by process ID and the
// environment put back on destruction.
class XServerHarness {
  public:
    // The first program the harness needs that is not installed; none when all are.
    static std::optional<std::string> missingProgram();

    // Throws std::runtime_error when the server or the window manager does not come up.
    XServerHarness();
    XServerHarness(const XServerHarness&) = delete;
    XServerHarness& operator=(const XServerHarness&) = delete;
    ~XServerHarness();

    const std::string& display() const { return display_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    // The "applications" folders of the two XDG_DATA_DIRS entries, in order, and of
    // XDG_DATA_HOME.
    std::filesystem::path systemApplications() const;
    std::filesystem::path localApplications() const;
    std::filesystem::path userApplications() const;

    // Ends the X server while the test goes on, as when the session ends under a client.
    void stopServer();

  private:
    void usePrivateFolders();
    void startServer();
    void startWindowManager();
    void authorize(const std::filesystem::path& file, const std::string& display) const;

    TemporaryDirectory folder_;
    std::list<ScopedEnvironment> environment_;
    std::string cookie_;
    std::string display_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> windowManager_;
};

}  // namespace velvane::testing
