#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/harness/PipeWireHarness.h"
#include "tests/support/harness/PulseModule.h"

namespace velvane::testing {

// A microphone on the harness's server that the test speaks into: a module-pipe-source reading
// 32-bit float frames from a FIFO, which a thread of the test keeps filling with a 440 Hz sine
// of the chosen amplitude on every channel (0 for silence). The server reads the FIFO in real
// time and plays silence whenever it finds it empty, so the thread keeps it from running dry.
class PipeWireTestMicrophone {
  public:
    PipeWireTestMicrophone(const PipeWireHarness& harness, std::string name, std::uint32_t channels,
                           std::uint32_t rate);
    PipeWireTestMicrophone(const PipeWireTestMicrophone&) = delete;
    PipeWireTestMicrophone& operator=(const PipeWireTestMicrophone&) = delete;
    // Stops speaking, then removes the source, as when a device is unplugged.
    ~PipeWireTestMicrophone();

    void speak(float amplitude) { amplitude_.store(amplitude); }
    // Makes it the server's default source, and waits until the server says so: the session
    // manager settles the default a moment after being asked. False when it did not.
    bool makeDefault();
    const std::string& name() const { return name_; }

  private:
    void feed(int fd);

    const PipeWireHarness& harness_;
    std::string name_;
    std::uint32_t channels_;
    std::uint32_t rate_;
    std::filesystem::path fifo_;
    std::unique_ptr<PulseModule> module_;
    std::atomic<float> amplitude_ = 0.0f;
    std::atomic<bool> stopping_ = false;
    std::thread writer_;
};

}  // namespace velvane::testing
