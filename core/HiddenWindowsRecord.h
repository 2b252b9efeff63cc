#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/HiddenWindow.h"

namespace velvane {

// The windows privacy mode minimized, by application identifier, each application's from the
// bottom of the stack to the top, and the window that had the focus when the first of them was
// minimized.
struct HiddenWindowsRecord {
    std::map<std::string, std::vector<HiddenWindow>> windows;
    std::optional<std::uint64_t> focusedWindow;

    bool empty() const { return windows.empty() && !focusedWindow; }
    bool operator==(const HiddenWindowsRecord&) const = default;
};

}  // namespace velvane
