#pragma once

#include <string>

#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane::bench {

// A sound server that hangs, as one stopped by SIGSTOP does: a Unix socket in a private folder
// whose queue takes every connection, completed by the kernel, and which nobody ever answers.
class HungSoundServer {
  public:
    // Throws std::runtime_error when the socket cannot be made.
    HungSoundServer();
    HungSoundServer(const HungSoundServer&) = delete;
    HungSoundServer& operator=(const HungSoundServer&) = delete;
    ~HungSoundServer();

    // The server's address as PULSE_SERVER names it.
    std::string address() const;

  private:
    testing::TemporaryDirectory folder_;
    int socket_ = -1;
};

}  // namespace velvane::bench
