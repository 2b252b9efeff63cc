#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/wayland/CompositorWindows.h"

namespace velvane::testing {

// A compositor's window list that a test sets, recording the requests made to it.
class RecordingCompositorWindows : public CompositorWindows {
  public:
    bool available() override { return reachable; }
    std::vector<CompositorWindow> windows() override { return list; }
    std::optional<std::uint64_t> activeWindow() override { return active; }

    void minimize(std::uint64_t window) override { requests.push_back("minimize " + id(window)); }
    // One request for all of them: "minimize 1,3".
    void minimizeAll(const std::vector<std::uint64_t>& windows) override {
        std::string ids;
        for (std::uint64_t window : windows) {
            ids += (ids.empty() ? "" : ",") + id(window);
        }
        requests.push_back("minimize " + ids);
    }
    void unminimize(std::uint64_t window) override {
        requests.push_back("unminimize " + id(window));
    }
    void activate(std::uint64_t window) override { requests.push_back("activate " + id(window)); }

    void setChangeHandler(ChangeHandler handler) override { changed = std::move(handler); }
    std::string displayName() override { return "wayland-test"; }
    std::string instanceName() override { return instance; }

    // Tells the workspace that the list or the focus changed, as a compositor's event would.
    void announce() {
        if (changed) {
            changed();
        }
    }

    bool reachable = true;
    std::vector<CompositorWindow> list;
    std::optional<std::uint64_t> active;
    std::string instance = "test-compositor 1 1";
    std::vector<std::string> requests;
    ChangeHandler changed;

  private:
    static std::string id(std::uint64_t window) { return std::to_string(window); }
};

}  // namespace velvane::testing
