// The screen-cast watcher on a real PipeWire with WirePlumber: nodes made in the server from
// SPA's plugins, and client streams of the velvane-test-stream program, which send pictures or
// sound into PipeWire as a portal, a recorder or a player does.
#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/linux/pipewire/PipeWireScreenCastWatcher.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/harness/PipeWireHarness.h"
#include "tests/support/harness/PipeWireTestNode.h"
#include "tests/support/harness/SuitePipeWire.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane {
namespace {

using namespace std::chrono_literals;
using testing::PipeWireHarness;
using testing::PipeWireTestNode;
using testing::waitUntil;

constexpr auto kDeadline = 20s;

const std::string kVideoTestSource =
    "factory.name=videotestsrc library.name=videotestsrc/libspa-videotestsrc";
const std::string kAudioTestSource =
    "factory.name=audiotestsrc library.name=audiotestsrc/libspa-audiotestsrc";
// Keeps the media class it is given; the test sources put their own in its place.
const std::string kNullNode = "factory.name=support.null-audio-sink";

const std::string kUnavailableLine = "Velvane: PipeWire no está disponible; se reintentará";
const std::string kLostLine = "Velvane: se perdió la conexión con PipeWire; se reintentará";
const std::string kConnectedLine = "Velvane: conectado con PipeWire";

enum class NodeKind {
    // Made in the server by pw-cli's adapter factory, with ports.
    serverNode,
    // Made in the server by pw-cli's spa-node-factory, without ports or media class.
    bareServerNode,
    videoStream,
    audioStream,
};

struct NodeCase {
    std::string name;
    NodeKind kind;
    std::string nodeName;
    // In pw-cli's notation for a server's node; KEY=VALUE words for a stream.
    std::string properties;
};

void PrintTo(const NodeCase& node, std::ostream* out) {
    *out << node.name;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) {
        result.push_back(word);
    }
    return result;
}

std::unique_ptr<PipeWireTestNode> makeNode(const PipeWireHarness& harness, const NodeCase& node) {
    switch (node.kind) {
        case NodeKind::serverNode:
            return PipeWireTestNode::inServer(harness, "adapter", node.nodeName, node.properties);
        case NodeKind::bareServerNode:
            return PipeWireTestNode::inServer(harness, "spa-node-factory", node.nodeName,
                                              node.properties);
        case NodeKind::videoStream:
        case NodeKind::audioStream:
            return PipeWireTestNode::clientStream(
                harness, VELVANE_TEST_STREAM_PATH,
                node.kind == NodeKind::videoStream ? "video" : "audio", node.nodeName,
                words(node.properties));
    }
    return nullptr;
}

// GNOME's screen cast, as the test harness fakes it.
std::unique_ptr<PipeWireTestNode> makeScreenCast(const PipeWireHarness& harness,
                                                 const std::string& nodeName) {
    return makeNode(harness, {"ScreenCast", NodeKind::serverNode, nodeName,
                              kVideoTestSource + " media.class=Video/Source " +
                                  "media.name=meta-screen-cast-src"});
}

::testing::AssertionResult becomes(PipeWireScreenCastWatcher& watcher, bool present) {
    if (waitUntil([&] { return watcher.isPresent() == present; }, kDeadline)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the watcher kept answering " << !present;
}

bool logged(const testing::RecordingSystemLog& log, const std::string& line) {
    return std::ranges::find(log.lines(), line) != log.lines().end();
}

// One PipeWire for every case of a table.
class ScreenCastTableTest : public ::testing::TestWithParam<NodeCase> {
  protected:
    static void SetUpTestSuite() { testing::SuitePipeWire::start(); }
    static void TearDownTestSuite() { testing::SuitePipeWire::stop(); }

    static PipeWireHarness& harness() { return *testing::SuitePipeWire::harness(); }

    void SetUp() override {
        if (!testing::SuitePipeWire::skipReason().empty()) {
            GTEST_SKIP() << testing::SuitePipeWire::skipReason();
        }
        ASSERT_NE(testing::SuitePipeWire::harness(), nullptr)
            << testing::SuitePipeWire::startError();
        ASSERT_TRUE(harness().sessionManagerAlive()) << harness().logs();
        watcher = std::make_unique<PipeWireScreenCastWatcher>(log);
    }

    void TearDown() override {
        watcher.reset();
        EXPECT_THAT(log.lines(), ::testing::IsEmpty());
    }

    testing::RecordingSystemLog log;
    std::unique_ptr<PipeWireScreenCastWatcher> watcher;
};

class ScreenCastProducerTest : public ScreenCastTableTest {};

TEST_P(ScreenCastProducerTest, TurnsTheWatcherOnWhileItExists) {
    std::unique_ptr<PipeWireTestNode> node = makeNode(harness(), GetParam());
    ASSERT_TRUE(becomes(*watcher, true));
    node->remove();
    EXPECT_TRUE(becomes(*watcher, false));
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, ScreenCastProducerTest,
    ::testing::Values(
        NodeCase{"GnomeScreenCast", NodeKind::serverNode, "velvane-gnome-cast",
                 kVideoTestSource + " media.class=Video/Source media.name=meta-screen-cast-src"},
        NodeCase{"KdeScreenCast", NodeKind::videoStream, "kwin-screencast-velvane",
                 "media.class=Video/Source"},
        NodeCase{"WlrootsPortalScreenCast", NodeKind::videoStream, "xdpw-stream-velvane",
                 "media.class=Video/Source"},
        NodeCase{"VideoStream", NodeKind::videoStream, "velvane-recorder", ""},
        NodeCase{"VideoStreamWithScreenRole", NodeKind::videoStream, "velvane-screen-role",
                 "media.role=Screen"},
        NodeCase{"EmptyRoleAndDeviceApi", NodeKind::serverNode, "velvane-empty-values",
                 kNullNode + " media.class=Video/Source media.role=\"\" device.api=\"\""}),
    testing::CaseName());

class ScreenCastOtherNodeTest : public ScreenCastTableTest {};

// A screen cast made after the node, coming and going, shows that the watcher has seen the
// node: it reads nodes in the order they appear.
TEST_P(ScreenCastOtherNodeTest, LeavesTheWatcherOff) {
    std::unique_ptr<PipeWireTestNode> node = makeNode(harness(), GetParam());
    std::unique_ptr<PipeWireTestNode> screenCast = makeScreenCast(harness(), "velvane-marker");
    ASSERT_TRUE(becomes(*watcher, true));
    screenCast->remove();
    EXPECT_TRUE(becomes(*watcher, false)) << GetParam().name << " counted as a screen cast";
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, ScreenCastOtherNodeTest,
    ::testing::Values(NodeCase{"CameraByRole", NodeKind::serverNode, "velvane-camera-role",
                               kVideoTestSource + " media.class=Video/Source media.role=Camera"},
                      NodeCase{"CameraByDevice", NodeKind::serverNode, "velvane-camera-device",
                               kVideoTestSource + " media.class=Video/Source device.api=v4l2"},
                      NodeCase{"CameraStreamWithLowerCaseRole", NodeKind::videoStream,
                               "velvane-camera-stream", "media.role=camera"},
                      NodeCase{"Microphone", NodeKind::serverNode, "velvane-microphone",
                               kAudioTestSource + " media.class=Audio/Source"},
                      NodeCase{"AudioStream", NodeKind::audioStream, "velvane-sound", ""},
                      NodeCase{"MoviePlayerVideoStream", NodeKind::videoStream, "velvane-movie",
                               "media.role=Movie"},
                      NodeCase{"NoMediaClass", NodeKind::bareServerNode, "velvane-no-class",
                               "factory.name=support.node.driver"},
                      NodeCase{"EmptyMediaClass", NodeKind::serverNode, "velvane-empty-class",
                               kNullNode + " media.class=\"\""},
                      NodeCase{"VideoSink", NodeKind::serverNode, "velvane-video-sink",
                               kNullNode + " media.class=Video/Sink"}),
    testing::CaseName());

// A PipeWire of each test's own, which the test stops and starts again.
class ScreenCastDaemonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto missing = PipeWireHarness::missingProgram()) {
            GTEST_SKIP() << *missing << " is not installed";
        }
        harness = std::make_unique<PipeWireHarness>();
    }

    testing::RecordingSystemLog log;
    std::unique_ptr<PipeWireHarness> harness;
};

TEST_F(ScreenCastDaemonTest, FindsADaemonThatStartsLater) {
    harness->stop();
    PipeWireScreenCastWatcher watcher(log);
    // The line is written when the watcher is asked.
    ASSERT_TRUE(waitUntil([&] { return !watcher.isPresent() && logged(log, kUnavailableLine); },
                          kDeadline));

    harness->restart();
    std::unique_ptr<PipeWireTestNode> screenCast = makeScreenCast(*harness, "velvane-later");
    EXPECT_TRUE(becomes(watcher, true));
    EXPECT_THAT(log.lines(), ::testing::ElementsAre(kUnavailableLine, kConnectedLine));
}

TEST_F(ScreenCastDaemonTest, SurvivesADaemonRestart) {
    PipeWireScreenCastWatcher watcher(log);
    std::unique_ptr<PipeWireTestNode> before = makeScreenCast(*harness, "velvane-before");
    ASSERT_TRUE(becomes(watcher, true));

    harness->stop();
    ASSERT_TRUE(
        waitUntil([&] { return !watcher.isPresent() && logged(log, kLostLine); }, kDeadline));

    harness->restart();
    std::unique_ptr<PipeWireTestNode> after = makeScreenCast(*harness, "velvane-after");
    EXPECT_TRUE(becomes(watcher, true));
    EXPECT_THAT(log.lines(), ::testing::ElementsAre(kLostLine, kConnectedLine));
}

}  // namespace
}  // namespace velvane
