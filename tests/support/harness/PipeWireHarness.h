#pragma once

#include <chrono>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProcessResult.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/SessionBusHarness.h"

namespace velvane::testing {

// A private PipeWire for a test program: a session bus of its own (which also points HOME and
// the XDG_* base folders at fresh folders), a private XDG_RUNTIME_DIR, and pipewire,
// wireplumber and pipewire-pulse started there. PULSE_SERVER points at its pulse server, so
// the sound clients of the test process (Qt's among them) reach only this one. Qt keeps its
// connection to the sound server for the life of the process, so a program starts the harness
// once, before its first sound client. Every daemon is ended by process ID on destruction and
// the environment put back.
class PipeWireHarness {
  public:
    // The first program the harness needs that is not installed; none when all are.
    static std::optional<std::string> missingProgram();

    // Throws std::runtime_error, with the daemons' logs, when they do not come up.
    PipeWireHarness();
    PipeWireHarness(const PipeWireHarness&) = delete;
    PipeWireHarness& operator=(const PipeWireHarness&) = delete;
    ~PipeWireHarness();

    // Runs a program such as pactl or pw-cli, without a shell, in the harness's environment,
    // and waits for it within the time limit. Its standard error goes to commands.log.
    ProcessResult run(const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit = std::chrono::seconds(10)) const;
    // run() that throws std::runtime_error unless the program exits with 0; its output.
    std::string runOrThrow(const std::vector<std::string>& arguments) const;

    // Destroys the node of this name, which a program such as pw-cli made in the server, and
    // waits until the server lists it no more. pw-cli's own lookup of a name misses a node it
    // has not heard of yet and still exits with 0, so the node is destroyed by its ID.
    void destroyNode(const std::string& nodeName) const;

    // WirePlumber can exit silently; a test checks it is still there.
    bool sessionManagerAlive();

    // Ends the daemons, as when PipeWire goes away; the folders and the environment stay.
    void stop();
    // Starts the daemons again in the same runtime folder after stop(). Throws
    // std::runtime_error, with their logs, when they do not come up.
    void restart();

    // The process of pipewire-pulse, the sound server the harness's pulse clients reach; -1
    // while the daemons are stopped.
    pid_t soundServerProcess() const { return pulse_ ? pulse_->pid() : -1; }

    const std::filesystem::path& folder() const { return bus_->folder(); }
    std::filesystem::path runtimeDirectory() const { return folder() / "runtime"; }
    // The daemons' logs, for a failure message.
    std::string logs() const;

  private:
    void usePrivateRuntime();
    void startDaemons();
    void waitUntilReady();

    std::unique_ptr<SessionBusHarness> bus_;
    std::list<ScopedEnvironment> environment_;
    std::unique_ptr<ChildProcess> pipewire_;
    std::unique_ptr<ChildProcess> wireplumber_;
    std::unique_ptr<ChildProcess> pulse_;
};

}  // namespace velvane::testing
