#include "tests/support/fakes/VirtualClock.h"

namespace velvane::testing {

std::chrono::system_clock::time_point VirtualClock::wallClock() const {
    return origin_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(seconds_));
}

}  // namespace velvane::testing
