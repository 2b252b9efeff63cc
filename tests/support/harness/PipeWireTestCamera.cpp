#include "tests/support/harness/PipeWireTestCamera.h"

#include <chrono>
#include <stdexcept>

#include <gst/gst.h>

namespace velvane::testing {

namespace {

constexpr std::chrono::seconds kReadyLimit{10};

}  // namespace

PipeWireTestCamera::PipeWireTestCamera(const PipeWireHarness& harness, std::string description)
    : harness_(harness), description_(std::move(description)) {}

PipeWireTestCamera::~PipeWireTestCamera() {
    unplug();
}

std::unique_ptr<PipeWireTestCamera> PipeWireTestCamera::testPatternNode(
    const PipeWireHarness& harness, const std::string& nodeName, const std::string& description) {
    std::unique_ptr<PipeWireTestCamera> camera(new PipeWireTestCamera(harness, description));
    const std::string properties =
        "{ factory.name=videotestsrc library.name=videotestsrc/libspa-videotestsrc "
        "media.class=Video/Source media.role=Camera node.name=" +
        nodeName + " node.description=\"" + description + "\" object.linger=true }";
    harness.runOrThrow({"pw-cli", "create-node", "adapter", properties});
    camera->nodeName_ = nodeName;
    return camera;
}

std::unique_ptr<PipeWireTestCamera> PipeWireTestCamera::program(
    const PipeWireHarness& harness, const std::filesystem::path& executable,
    const std::string& nodeName, const std::string& description) {
    std::unique_ptr<PipeWireTestCamera> camera(new PipeWireTestCamera(harness, description));
    ChildProcess::Options options;
    options.pipeStandardOutput = true;
    options.log = harness.folder() / (nodeName + ".log");
    camera->program_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{executable.string(), nodeName, description}, options);
    if (camera->program_->readLine(kReadyLimit) != "ready") {
        throw std::runtime_error("the test camera did not come up:\n" + harness.logs());
    }
    return camera;
}

void PipeWireTestCamera::unplug() {
    // The node outlives pw-cli.
    if (nodeName_) {
        harness_.destroyNode(*nodeName_);
        nodeName_.reset();
    }
    program_.reset();
}

bool PipeWireTestCamera::pipeWirePluginInstalled() {
    gst_init(nullptr, nullptr);
    GstElementFactory* source = gst_element_factory_find("pipewiresrc");
    if (source == nullptr) {
        return false;
    }
    gst_object_unref(source);
    return true;
}

}  // namespace velvane::testing
