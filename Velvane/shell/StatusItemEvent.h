#pragma once

namespace velvane {

// The mouse event that made the status item act.
struct StatusItemEvent {
    enum class Kind { leftMouseUp, rightMouseUp, other };

    Kind kind = Kind::leftMouseUp;
    bool controlHeld = false;

    bool operator==(const StatusItemEvent&) const = default;
};

}  // namespace velvane
