#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/wayland/sway/SwayIpcDecoder.h"
#include "platform/linux/wayland/sway/SwayIpcMessage.h"

namespace velvane {

// One connection to sway's IPC socket, non-blocking: a request waits for its reply only within
// a time limit, and events are read as they arrive.
class SwayIpcSocket {
  public:
    SwayIpcSocket() = default;
    SwayIpcSocket(const SwayIpcSocket&) = delete;
    SwayIpcSocket& operator=(const SwayIpcSocket&) = delete;
    ~SwayIpcSocket();

    // Closes any earlier connection first. On failure the reason is in error().
    bool connect(const std::string& path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fileDescriptor() const { return fd_; }
    const std::string& error() const { return error_; }

    // Sends the request and reads messages until one of its type arrives. None when the
    // connection fails or the time runs out; the connection is closed then, since a late reply
    // would be taken for the next request's.
    std::optional<SwayIpcMessage> request(std::uint32_t type, std::string_view payload,
                                          std::chrono::milliseconds timeLimit);

    // Sends a message without waiting for its reply, which arrives with the events.
    bool send(std::uint32_t type, std::string_view payload, std::chrono::milliseconds timeLimit);

    // Reads whatever has arrived, without waiting. False once the peer has closed the
    // connection or the stream is broken.
    bool readAvailable();
    // The next complete message read so far.
    std::optional<SwayIpcMessage> next() { return decoder_.next(); }

  private:
    bool sendAll(const std::string& bytes, std::chrono::steady_clock::time_point deadline);
    bool waitFor(short events, std::chrono::steady_clock::time_point deadline);
    // Reads once; 0 when nothing was there, -1 on end or error.
    int readOnce();
    bool fail(std::string reason);

    int fd_ = -1;
    SwayIpcDecoder decoder_;
    std::string error_;
};

}  // namespace velvane
