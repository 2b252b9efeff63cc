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

// Waits for what a running service is bound to do (get ready, open a window, move the focus):
// for as long as it takes on a busy machine, and no longer once `possible` turns false (the
// service or the client exited). The limit ends only a wait on a service that hangs; it is no
// measure of patience, which a loaded machine can always exceed.
inline constexpr std::chrono::seconds readinessHangLimit{240};
bool waitUntilReady(const std::function<bool()>& condition, const std::function<bool()>& possible);
// The same without running the event loop.
bool pollUntilReady(const std::function<bool()>& condition, const std::function<bool()>& possible);

}  // namespace velvane::testing
