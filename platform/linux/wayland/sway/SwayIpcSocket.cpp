#include "platform/linux/wayland/sway/SwayIpcSocket.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velvane {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string systemError() {
    return std::strerror(errno);
}

int remainingMilliseconds(SteadyClock::time_point deadline) {
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return remaining.count() > 0 ? static_cast<int>(remaining.count()) : 0;
}

}  // namespace

SwayIpcSocket::~SwayIpcSocket() {
    close();
}

bool SwayIpcSocket::connect(const std::string& path) {
    close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return fail("la ruta del socket está vacía o es demasiado larga");
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) {
        return fail(systemError());
    }
    // A local socket connects at once or not at all; EAGAIN means sway's backlog is full.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return fail(systemError());
    }
    error_.clear();
    return true;
}

void SwayIpcSocket::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    decoder_.clear();
}

std::optional<SwayIpcMessage> SwayIpcSocket::request(std::uint32_t type, std::string_view payload,
                                                     std::chrono::milliseconds timeLimit) {
    const auto deadline = SteadyClock::now() + timeLimit;
    if (!isOpen() || !sendAll(SwayIpcDecoder::encode(type, payload), deadline)) {
        return std::nullopt;
    }
    for (;;) {
        while (auto message = decoder_.next()) {
            if (message->type == type) {
                return message;
            }
        }
        if (decoder_.failed()) {
            fail("sway envió datos que no son un mensaje IPC");
            return std::nullopt;
        }
        if (!waitFor(POLLIN, deadline) || readOnce() < 0) {
            return std::nullopt;
        }
    }
}

bool SwayIpcSocket::send(std::uint32_t type, std::string_view payload,
                         std::chrono::milliseconds timeLimit) {
    return isOpen() &&
           sendAll(SwayIpcDecoder::encode(type, payload), SteadyClock::now() + timeLimit);
}

bool SwayIpcSocket::readAvailable() {
    if (!isOpen()) {
        return false;
    }
    for (;;) {
        const int result = readOnce();
        if (result < 0) {
            return false;
        }
        if (result == 0) {
            return !decoder_.failed() || fail("sway envió datos que no son un mensaje IPC");
        }
    }
}

bool SwayIpcSocket::sendAll(const std::string& bytes, SteadyClock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            if (!waitFor(POLLOUT, deadline)) {
                return false;
            }
        } else {
            return fail(systemError());
        }
    }
    return true;
}

bool SwayIpcSocket::waitFor(short events, SteadyClock::time_point deadline) {
    for (;;) {
        pollfd watched{.fd = fd_, .events = events, .revents = 0};
        const int ready = ::poll(&watched, 1, remainingMilliseconds(deadline));
        if (ready > 0) {
            return true;
        }
        if (ready == 0) {
            return fail("sway no respondió a tiempo");
        }
        if (errno != EINTR) {
            return fail(systemError());
        }
    }
}

int SwayIpcSocket::readOnce() {
    std::array<char, 16384> chunk;
    const ssize_t count = ::recv(fd_, chunk.data(), chunk.size(), 0);
    if (count > 0) {
        decoder_.append(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
        return 1;
    }
    if (count == 0) {
        fail("sway cerró la conexión");
        return -1;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return 0;
    }
    fail(systemError());
    return -1;
}

bool SwayIpcSocket::fail(std::string reason) {
    error_ = std::move(reason);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    decoder_.clear();
    return false;
}

}  // namespace velvane
