#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velvane::testing {

// One window for velvane-test-window to map. Without instance and class it has no WM_CLASS.
struct TestWindow {
    std::string name;
    std::optional<std::string> instance = std::nullopt;
    std::optional<std::string> className = std::nullopt;
    // WM_CLASS is set but empty.
    bool emptyClass = false;
    // _NET_WM_PID: the client's own process when unset.
    std::optional<std::int64_t> processID = std::nullopt;
    bool withoutProcessID = false;
    // The name of an earlier window of the same client.
    std::optional<std::string> transientFor = std::nullopt;
    // Any window, by ID, for a window transient for another client's window.
    std::optional<std::uint32_t> transientForWindow = std::nullopt;
    // An EWMH window type without its prefix: "NORMAL", "DIALOG", "UTILITY", ...
    std::optional<std::string> type = std::nullopt;
    std::optional<std::string> gtkApplicationID = std::nullopt;
    bool skipTaskbar = false;
};

}  // namespace velvane::testing
