#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/PipeWireHarness.h"

namespace velvane::testing {

// A node on the harness's PipeWire with the properties a test chose, removed on destruction.
// Either made in the server with pw-cli from one of SPA's plugins, or a client's stream made by
// the velvane-test-stream program.
class PipeWireTestNode {
  public:
    // `properties` in pw-cli's notation ("media.class=Video/Source media.role=Camera"), beside
    // the plugin's own ("factory.name=videotestsrc library.name=..."). `factory` is the
    // server's: "adapter" for a node with ports, "spa-node-factory" for a bare one. Throws
    // std::runtime_error when pw-cli fails.
    static std::unique_ptr<PipeWireTestNode> inServer(const PipeWireHarness& harness,
                                                      const std::string& factory,
                                                      const std::string& nodeName,
                                                      const std::string& properties);
    // `media` is "video" or "audio"; `properties` are KEY=VALUE arguments of the program.
    // Throws std::runtime_error when the stream does not come up.
    static std::unique_ptr<PipeWireTestNode> clientStream(
        const PipeWireHarness& harness, const std::filesystem::path& program,
        const std::string& media, const std::string& nodeName,
        const std::vector<std::string>& properties);

    PipeWireTestNode(const PipeWireTestNode&) = delete;
    PipeWireTestNode& operator=(const PipeWireTestNode&) = delete;
    ~PipeWireTestNode();

    // Takes the node away. Nothing happens a second time.
    void remove();

  private:
    explicit PipeWireTestNode(const PipeWireHarness& harness);

    const PipeWireHarness& harness_;
    // Set for a node made in the server.
    std::optional<std::string> nodeName_;
    std::unique_ptr<ChildProcess> program_;
};

}  // namespace velvane::testing
