#pragma once

namespace velvane {

// Where the record-and-play-back test stands. `idle`: no test has run, or the last one could
// not begin.
enum class EchoPhase { idle, recording, playing, done };

}  // namespace velvane
