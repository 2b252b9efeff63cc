#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane::testing {

// A private session bus for one test: a dbus-daemon with its own configuration in a temporary
// folder, and DBUS_SESSION_BUS_ADDRESS, HOME and the XDG_* base folders pointed at it and at
// fresh folders inside, so that services it activates (xfconfd, for one) keep their state
// there. The daemon runs in a process group of its own; on destruction that group, which holds
// every service the bus activated, is ended and the environment put back. The daemon ends with
// the test process even when the test crashes.
class SessionBusHarness {
  public:
    static constexpr const char* daemonPath = "/usr/bin/dbus-daemon";

    // Whether dbus-daemon is installed.
    static bool available();

    // Throws std::runtime_error when the bus does not come up.
    SessionBusHarness();
    SessionBusHarness(const SessionBusHarness&) = delete;
    SessionBusHarness& operator=(const SessionBusHarness&) = delete;
    ~SessionBusHarness();

    const std::string& address() const { return address_; }
    // The folder that holds the configuration, the socket and the private home.
    const std::filesystem::path& folder() const { return folder_.path(); }
    std::filesystem::path home() const { return folder() / "home"; }
    std::filesystem::path configHome() const { return folder() / "config"; }
    std::filesystem::path stateHome() const { return folder() / "state"; }

  private:
    void usePrivateFolders();
    std::filesystem::path writeConfiguration() const;
    void start(const std::filesystem::path& configuration);
    void stop();

    TemporaryDirectory folder_;
    std::list<ScopedEnvironment> environment_;
    std::unique_ptr<ChildProcess> daemon_;
    std::string address_;
};

}  // namespace velvane::testing
