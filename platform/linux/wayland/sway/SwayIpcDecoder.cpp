/*
 * Frames messages for sway's socket and cuts the incoming byte stream back into messages. A
 * message is the magic text, a length word, a type word and the payload. append() gathers bytes
 * however they were split, and next() takes one whole message off the front per call.
 */
#include "platform/linux/wayland/sway/SwayIpcDecoder.h"

#include <cstdint>
#include <cstring>

namespace velvane {

namespace {

constexpr std::string_view kMagic = "i3-ipc";

std::uint32_t readWord(const std::string& buffer, std::size_t offset) {
    std::uint32_t word = 0;
    // Copied because the words start at offset 6, where a 32-bit read would be misaligned. The
    // byte order is the machine's own.
    std::memcpy(&word, buffer.data() + offset, sizeof word);
    return word;
}

void appendWord(std::string& bytes, std::uint32_t word) {
    char raw[sizeof word];
    std::memcpy(raw, &word, sizeof word);
    bytes.append(raw, sizeof word);
}

}  // namespace

std::string SwayIpcDecoder::encode(std::uint32_t type, std::string_view payload) {
    std::string bytes(kMagic);
    appendWord(bytes, static_cast<std::uint32_t>(payload.size()));
    appendWord(bytes, type);
    bytes.append(payload);
    return bytes;
}

void SwayIpcDecoder::append(std::string_view bytes) {
    if (!failed_) {
        buffer_.append(bytes);
    }
}

std::optional<SwayIpcMessage> SwayIpcDecoder::next() {
    if (failed_ || buffer_.size() < headerSize) {
        return std::nullopt;
    }
    const std::uint32_t length = readWord(buffer_, kMagic.size());
    if (buffer_.compare(0, kMagic.size(), kMagic) != 0 || length > maximumPayload) {
        // Once the framing is wrong the next message's start is unknown, so nothing more is taken
        // until clear().
        failed_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    // An incomplete message stays in the buffer until append() brings the rest.
    if (buffer_.size() < headerSize + length) {
        return std::nullopt;
    }
    SwayIpcMessage message{readWord(buffer_, kMagic.size() + 4),
                           buffer_.substr(headerSize, length)};
    buffer_.erase(0, headerSize + length);
    return message;
}

void SwayIpcDecoder::clear() {
    buffer_.clear();
    failed_ = false;
}

}  // namespace velvane
