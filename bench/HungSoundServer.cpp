#include "bench/HungSoundServer.h"

#include <cstring>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velvane::bench {

namespace {

constexpr const char* kSocketName = "native";

}  // namespace

HungSoundServer::HungSoundServer() {
    const std::string path = (folder_.path() / kSocketName).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        throw std::runtime_error("the hung sound server's path is too long: " + path);
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The longest queue the kernel allows, so that every connection of the runs is taken.
    if (socket_ < 0 ||
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket_, SOMAXCONN) != 0) {
        throw std::runtime_error("the hung sound server's socket cannot be made: " +
                                 std::string(std::strerror(errno)));
    }
}

HungSoundServer::~HungSoundServer() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

std::string HungSoundServer::address() const {
    return "unix:" + (folder_.path() / kSocketName).string();
}

}  // namespace velvane::bench
