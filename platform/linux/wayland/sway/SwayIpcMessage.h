#pragma once

#include <cstdint>
#include <string>

namespace velvane {

// One message on sway's IPC socket: its type (a request's, or an event's with the high bit
// set) and its JSON payload.
struct SwayIpcMessage {
    std::uint32_t type = 0;
    std::string payload;

    bool operator==(const SwayIpcMessage&) const = default;
};

// The message types Velvane sends and receives.
namespace SwayIpcType {
inline constexpr std::uint32_t runCommand = 0;
inline constexpr std::uint32_t subscribe = 2;
inline constexpr std::uint32_t getTree = 4;
inline constexpr std::uint32_t eventBit = 0x80000000U;
inline constexpr std::uint32_t workspaceEvent = eventBit | 0U;
inline constexpr std::uint32_t windowEvent = eventBit | 3U;
inline constexpr std::uint32_t shutdownEvent = eventBit | 6U;
}  // namespace SwayIpcType

}  // namespace velvane
