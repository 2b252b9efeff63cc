#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/PipeWireHarness.h"

namespace velvane::testing {

// A camera on the harness's PipeWire, listed by GStreamer as a video source with the role
// Camera, and unplugged on destruction. Either a node of PipeWire's own test-pattern source,
// made in the server with pw-cli, or a node of the velvane-test-camera program, which sends
// frames with a red left half and a blue right half.
class PipeWireTestCamera {
  public:
    // Whether GStreamer's PipeWire plugin, through which Velvane reaches PipeWire's cameras, is
    // installed.
    static bool pipeWirePluginInstalled();

    // Throw std::runtime_error when the camera cannot be made.
    static std::unique_ptr<PipeWireTestCamera> testPatternNode(const PipeWireHarness& harness,
                                                               const std::string& nodeName,
                                                               const std::string& description);
    static std::unique_ptr<PipeWireTestCamera> program(const PipeWireHarness& harness,
                                                       const std::filesystem::path& executable,
                                                       const std::string& nodeName,
                                                       const std::string& description);

    PipeWireTestCamera(const PipeWireTestCamera&) = delete;
    PipeWireTestCamera& operator=(const PipeWireTestCamera&) = delete;
    ~PipeWireTestCamera();

    // Removes the camera's node, as when it is unplugged. Nothing happens a second time.
    void unplug();
    const std::string& description() const { return description_; }

  private:
    PipeWireTestCamera(const PipeWireHarness& harness, std::string description);

    const PipeWireHarness& harness_;
    std::string description_;
    // Set for a node made in the server.
    std::optional<std::string> nodeName_;
    std::unique_ptr<ChildProcess> program_;
};

}  // namespace velvane::testing
