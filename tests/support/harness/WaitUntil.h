#pragma once

#include <chrono>
#include <functional>

namespace velvane::testing {

// Polls a condition on real state until it holds or the time limit passes, running the Qt
// event loop (when there is one) in between, so that events of the thread are delivered.
// Returns whether the condition held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeLimit = std::chrono::seconds(5));

// The same without running the event loop, for a test that needs the thread's events to stay
// queued meanwhile.
bool pollUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeLimit = std::chrono::seconds(5));

}  // namespace velvane::testing
