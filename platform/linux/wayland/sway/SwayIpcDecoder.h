#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/wayland/sway/SwayIpcMessage.h"

namespace velvane {

// Frames messages for sway's IPC socket and takes them apart from the bytes read from it: the
// magic "i3-ipc", the payload's length and the type, both 32-bit in the machine's byte order,
// then the payload.
class SwayIpcDecoder {
  public:
    static constexpr std::size_t headerSize = 14;
    // Longer payloads are taken for a broken stream rather than buffered.
    static constexpr std::size_t maximumPayload = 64U * 1024U * 1024U;

    static std::string encode(std::uint32_t type, std::string_view payload);

    void append(std::string_view bytes);
    // The next complete message; none while more bytes are needed or once the stream is broken.
    std::optional<SwayIpcMessage> next();
    // The bytes do not start with a message header, or announce an impossible length.
    bool failed() const { return failed_; }
    void clear();

  private:
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace velvane
