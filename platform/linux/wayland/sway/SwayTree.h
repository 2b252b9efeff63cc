#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/linux/wayland/sway/SwayWindowState.h"

namespace velvane {

// The windows of sway's layout tree (the reply to get_tree), native Wayland and XWayland alike,
// in the order of their creation: sway tells no stacking across workspaces, and its container
// ids grow with every new container.
struct SwayTree {
    std::vector<SwayWindowState> windows;

    // None when the text is not a tree sway would send.
    static std::optional<SwayTree> parse(std::string_view json);

    const SwayWindowState* find(std::uint64_t id) const;
    std::optional<std::uint64_t> focusedWindow() const;
};

}  // namespace velvane
