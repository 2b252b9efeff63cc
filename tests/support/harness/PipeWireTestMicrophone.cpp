#include "tests/support/harness/PipeWireTestMicrophone.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "tests/support/harness/WaitUntil.h"

namespace velvane::testing {

namespace {

constexpr double kFrequency = 440;
constexpr std::uint32_t kFramesPerWrite = 240;
// poll() reports room in a FIFO only once a whole page is free, so the FIFO holds four pages:
// it never runs dry between two writes, and a change of amplitude is heard within 90 ms.
constexpr int kPipeBytes = 16384;
constexpr int kPollMilliseconds = 20;

// Writes all of `bytes`, waiting while the FIFO is full; false once the test stops it or the
// reader has gone.
bool writeAll(int fd, const char* bytes, std::size_t size, const std::atomic<bool>& stopping) {
    while (size > 0) {
        if (stopping.load()) {
            return false;
        }
        pollfd watched{.fd = fd, .events = POLLOUT, .revents = 0};
        if (::poll(&watched, 1, kPollMilliseconds) <= 0) {
            continue;
        }
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

PipeWireTestMicrophone::PipeWireTestMicrophone(const PipeWireHarness& harness, std::string name,
                                               std::uint32_t channels, std::uint32_t rate)
    : harness_(harness),
      name_(std::move(name)),
      channels_(channels),
      rate_(rate),
      fifo_(harness.folder() / (name_ + ".fifo")) {
    module_ = std::make_unique<PulseModule>(
        harness_, std::vector<std::string>{"module-pipe-source", "source_name=" + name_,
                                           "file=" + fifo_.string(), "format=float32le",
                                           "rate=" + std::to_string(rate_),
                                           "channels=" + std::to_string(channels_)});
    const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open the microphone's FIFO " + fifo_.string());
    }
    ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
    writer_ = std::thread([this, fd] { feed(fd); });
}

PipeWireTestMicrophone::~PipeWireTestMicrophone() {
    stopping_.store(true);
    writer_.join();
    module_.reset();
    std::error_code ignored;
    std::filesystem::remove(fifo_, ignored);
}

bool PipeWireTestMicrophone::makeDefault() {
    harness_.runOrThrow({"pactl", "set-default-source", name_});
    return waitUntil(
        [this] {
            return harness_.run({"pactl", "get-default-source"}).standardOutput == name_ + "\n";
        },
        std::chrono::seconds(10));
}

void PipeWireTestMicrophone::feed(int fd) {
    // A reader that goes away makes write fail with EPIPE rather than end the test program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    std::vector<float> frames(kFramesPerWrite * channels_);
    std::uint64_t position = 0;
    while (true) {
        const float amplitude = amplitude_.load();
        for (std::uint32_t frame = 0; frame < kFramesPerWrite; ++frame, ++position) {
            const double phase = 2 * std::numbers::pi * kFrequency * static_cast<double>(position) /
                                 static_cast<double>(rate_);
            const float sample = amplitude * static_cast<float>(std::sin(phase));
            for (std::uint32_t channel = 0; channel < channels_; ++channel) {
                frames[frame * channels_ + channel] = sample;
            }
        }
        if (!writeAll(fd, reinterpret_cast<const char*>(frames.data()),
                      frames.size() * sizeof(float), stopping_)) {
            break;
        }
    }
    ::close(fd);
}

}  // namespace velvane::testing
