/*
 * Exercises the framing of sway's IPC stream: encode builds complete messages, append feeds bytes
 * to a decoder in arbitrary pieces, and next is called until it returns nothing. An incomplete
 * message only makes next wait, while malformed bytes set failed, and the decoder then yields
 * nothing until clear is called.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/linux/wayland/sway/SwayIpcDecoder.h"

namespace velvane::testing {
namespace {

// Builds the expected 14-byte header without using encode, so the two can be compared: 6 bytes of
// magic, then length and type, 4 bytes each, copied in the machine's own byte order.
std::string header(std::string magic, std::uint32_t length, std::uint32_t type) {
    std::string bytes = std::move(magic);
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(reinterpret_cast<const char*>(&type), sizeof type);
    return bytes;
}

TEST(SwayIpcDecoderTest, AFramedMessageIsTheMagicItsLengthItsTypeAndThePayload) {
    EXPECT_EQ(SwayIpcDecoder::encode(4, "{}"), header("i3-ipc", 2, 4) + "{}");
    EXPECT_EQ(SwayIpcDecoder::encode(0, ""), header("i3-ipc", 0, 0));
}

TEST(SwayIpcDecoderTest, MessagesComeOutWhateverPiecesTheBytesArriveIn) {
    const std::string stream = SwayIpcDecoder::encode(SwayIpcType::windowEvent, R"({"a":1})") +
                               SwayIpcDecoder::encode(SwayIpcType::getTree, "") +
                               SwayIpcDecoder::encode(SwayIpcType::runCommand, "[]");
    // The sizes surround the 14-byte header: 13 stops one byte short of it, 14 ends exactly on it
    // and 15 takes one byte more. The stream is 21 + 14 + 16 = 51 bytes, so 64 delivers all three
    // messages in one append, which is why next is called in a loop.
    for (std::size_t piece : {1U, 3U, 13U, 14U, 15U, 64U}) {
        SwayIpcDecoder decoder;
        std::vector<SwayIpcMessage> messages;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            decoder.append(std::string_view(stream).substr(at, piece));
            while (auto message = decoder.next()) {
                messages.push_back(*message);
            }
        }
        EXPECT_EQ(messages, (std::vector<SwayIpcMessage>{{SwayIpcType::windowEvent, R"({"a":1})"},
                                                         {SwayIpcType::getTree, ""},
                                                         {SwayIpcType::runCommand, "[]"}}))
            << "in pieces of " << piece;
        EXPECT_FALSE(decoder.failed());
    }
}

TEST(SwayIpcDecoderTest, BytesThatAreNoMessageBreakTheStreamUntilItIsCleared) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"wrong magic", header("i3-IPC", 0, 0)},
        {"impossible length",
         header("i3-ipc", static_cast<std::uint32_t>(SwayIpcDecoder::maximumPayload + 1), 0)},
    };
    for (const Case& c : cases) {
        SwayIpcDecoder decoder;
        // A valid message follows the bad header directly, so the decoder must not skip ahead and
        // resynchronize on it.
        decoder.append(c.bytes + SwayIpcDecoder::encode(0, "[]"));
        EXPECT_EQ(decoder.next(), std::nullopt) << c.name;
        EXPECT_TRUE(decoder.failed()) << c.name;
        decoder.append(SwayIpcDecoder::encode(0, "[]"));
        EXPECT_EQ(decoder.next(), std::nullopt) << c.name;

        decoder.clear();
        decoder.append(SwayIpcDecoder::encode(0, "[]"));
        EXPECT_EQ(decoder.next(), (SwayIpcMessage{0, "[]"})) << c.name;
    }
}

TEST(SwayIpcDecoderTest, AnIncompleteMessageWaitsForTheRest) {
    SwayIpcDecoder decoder;
    const std::string message = SwayIpcDecoder::encode(2, R"({"success":true})");
    // Only the closing brace is held back, so the header and its length are already readable.
    decoder.append(message.substr(0, message.size() - 1));
    EXPECT_EQ(decoder.next(), std::nullopt);
    EXPECT_FALSE(decoder.failed());
    decoder.append(message.substr(message.size() - 1));
    EXPECT_EQ(decoder.next(), (SwayIpcMessage{2, R"({"success":true})"}));
}

}  // namespace
}  // namespace velvane::testing
