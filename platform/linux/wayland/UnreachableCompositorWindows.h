#pragma once

#include "platform/linux/wayland/CompositorWindows.h"

namespace velvane {

// The window list of a session whose compositor offers Velvane no door to its windows: it sees
// no window and does nothing, so that privacy mode reports that it hid nothing.
class UnreachableCompositorWindows : public CompositorWindows {
  public:
    bool available() override { return false; }
    std::vector<CompositorWindow> windows() override { return {}; }
    std::optional<std::uint64_t> activeWindow() override { return std::nullopt; }
    void minimize(std::uint64_t) override {}
    void unminimize(std::uint64_t) override {}
    void activate(std::uint64_t) override {}
    void setChangeHandler(ChangeHandler) override {}
    std::string displayName() override { return {}; }
    std::string instanceName() override { return {}; }
};

}  // namespace velvane
