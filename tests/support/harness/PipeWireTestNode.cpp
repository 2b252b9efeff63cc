#include "tests/support/harness/PipeWireTestNode.h"

#include <chrono>
#include <stdexcept>

namespace velvane::testing {

namespace {

constexpr std::chrono::seconds kReadyLimit{10};

}  // namespace

PipeWireTestNode::PipeWireTestNode(const PipeWireHarness& harness) : harness_(harness) {}

PipeWireTestNode::~PipeWireTestNode() {
    remove();
}

std::unique_ptr<PipeWireTestNode> PipeWireTestNode::inServer(const PipeWireHarness& harness,
                                                             const std::string& factory,
                                                             const std::string& nodeName,
                                                             const std::string& properties) {
    std::unique_ptr<PipeWireTestNode> node(new PipeWireTestNode(harness));
    harness.runOrThrow({"pw-cli", "create-node", factory,
                        "{ " + properties + " node.name=" + nodeName + " object.linger=true }"});
    node->nodeName_ = nodeName;
    return node;
}

std::unique_ptr<PipeWireTestNode> PipeWireTestNode::clientStream(
    const PipeWireHarness& harness, const std::filesystem::path& program, const std::string& media,
    const std::string& nodeName, const std::vector<std::string>& properties) {
    std::unique_ptr<PipeWireTestNode> node(new PipeWireTestNode(harness));
    std::vector<std::string> arguments = {program.string(), media, nodeName};
    arguments.insert(arguments.end(), properties.begin(), properties.end());
    ChildProcess::Options options;
    options.pipeStandardOutput = true;
    options.log = harness.folder() / (nodeName + ".log");
    node->program_ = std::make_unique<ChildProcess>(arguments, options);
    if (node->program_->readLine(kReadyLimit) != "ready") {
        throw std::runtime_error("the test stream " + nodeName + " did not come up:\n" +
                                 harness.logs());
    }
    return node;
}

void PipeWireTestNode::remove() {
    // The node outlives pw-cli.
    if (nodeName_) {
        harness_.destroyNode(*nodeName_);
        nodeName_.reset();
    }
    program_.reset();
}

}  // namespace velvane::testing
