#include "platform/linux/wayland/sway/SwayTree.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

namespace velvane {

namespace {

using Json = nlohmann::json;

// The workspace sway keeps its scratchpad in.
constexpr std::string_view kScratchpad = "__i3_scratch";
// Deeper trees are not sway's; the walk stops there rather than run out of stack.
constexpr int kMaximumDepth = 128;

std::string text(const Json& node, const char* key) {
    const auto found = node.find(key);
    return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<std::uint64_t> number(const Json& node, const char* key) {
    const auto found = node.find(key);
    if (found == node.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    const auto value = found->get<std::int64_t>();
    return value > 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(value))
                     : std::nullopt;
}

const Json& children(const Json& node, const char* key) {
    static const Json none = Json::array();
    const auto found = node.find(key);
    return found != node.end() && found->is_array() ? *found : none;
}

// A view: a container that holds a client's surface rather than other containers.
bool isView(const Json& node) {
    return node.contains("shell") && children(node, "nodes").empty() &&
           children(node, "floating_nodes").empty();
}

std::optional<WindowClass> classOf(const Json& node) {
    if (const auto properties = node.find("window_properties");
        properties != node.end() && properties->is_object()) {
        WindowClass windowClass{text(*properties, "instance"), text(*properties, "class")};
        if (windowClass.instance.empty() && windowClass.className.empty()) {
            return std::nullopt;
        }
        return windowClass;
    }
    const std::string appID = text(node, "app_id");
    return appID.empty() ? std::nullopt : std::optional<WindowClass>(WindowClass{appID, appID});
}

// What an X window says of itself; a Wayland view tells sway no type or parent.
struct XWindowTraits {
    std::optional<std::uint64_t> transientForX;
    bool normalType = true;
};

XWindowTraits xTraitsOf(const Json& node) {
    XWindowTraits traits;
    if (const auto properties = node.find("window_properties");
        properties != node.end() && properties->is_object()) {
        traits.transientForX = number(*properties, "transient_for");
        const std::string type = text(*properties, "window_type");
        traits.normalType = type.empty() || type == "normal" || type == "unknown";
    }
    return traits;
}

class TreeWalk {
  public:
    bool walk(const Json& node, const std::string& workspace, bool floating, int depth) {
        if (!node.is_object() || depth > kMaximumDepth) {
            return node.is_object();
        }
        const std::string& within =
            text(node, "type") == "workspace" ? text(node, "name") : workspace;
        if (isView(node)) {
            take(node, within, floating);
            return true;
        }
        for (const Json& child : children(node, "nodes")) {
            if (!walk(child, within, floating, depth + 1)) {
                return false;
            }
        }
        for (const Json& child : children(node, "floating_nodes")) {
            if (!walk(child, within, true, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    // None when two windows have the same container id, which no tree of sway's has.
    std::optional<SwayTree> finish() {
        for (const auto& [index, transientForX] : parents_) {
            const auto parent = byXWindow_.find(transientForX);
            tree_.windows[index].window.transientFor =
                parent != byXWindow_.end() ? parent->second : 0;
        }
        std::sort(tree_.windows.begin(), tree_.windows.end(),
                  [](const SwayWindowState& a, const SwayWindowState& b) {
                      return a.window.id < b.window.id;
                  });
        const auto twice =
            std::adjacent_find(tree_.windows.begin(), tree_.windows.end(),
                               [](const SwayWindowState& a, const SwayWindowState& b) {
                                   return a.window.id == b.window.id;
                               });
        if (twice != tree_.windows.end()) {
            return std::nullopt;
        }
        return std::move(tree_);
    }

  private:
    void take(const Json& node, const std::string& workspace, bool floating) {
        const auto id = number(node, "id");
        if (!id) {
            return;
        }
        const XWindowTraits traits = xTraitsOf(node);
        SwayWindowState state;
        state.window.id = *id;
        state.window.hints.windowClass = classOf(node);
        state.window.hints.processID = static_cast<std::int64_t>(number(node, "pid").value_or(0));
        state.window.minimized = workspace == kScratchpad;
        state.workspace = workspace;
        state.window.normal = traits.normalType && !traits.transientForX;
        state.window.title = text(node, "name");
        state.floating = floating || text(node, "type") == "floating_con";
        const auto focused = node.find("focused");
        state.focused = focused != node.end() && focused->is_boolean() && focused->get<bool>();
        if (const auto xWindow = number(node, "window")) {
            byXWindow_[*xWindow] = *id;
        }
        tree_.windows.push_back(std::move(state));
        if (traits.transientForX) {
            parents_.emplace_back(tree_.windows.size() - 1, *traits.transientForX);
        }
    }

    SwayTree tree_;
    std::map<std::uint64_t, std::uint64_t> byXWindow_;
    std::vector<std::pair<std::size_t, std::uint64_t>> parents_;
};

}  // namespace

std::optional<SwayTree> SwayTree::parse(std::string_view json) {
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return std::nullopt;
    }
    TreeWalk walk;
    if (!walk.walk(root, std::string(), false, 0)) {
        return std::nullopt;
    }
    return walk.finish();
}

const SwayWindowState* SwayTree::find(std::uint64_t id) const {
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&](const SwayWindowState& s) { return s.window.id == id; });
    return found != windows.end() ? &*found : nullptr;
}

std::optional<std::uint64_t> SwayTree::focusedWindow() const {
    for (const SwayWindowState& state : windows) {
        if (state.focused) {
            return state.window.id;
        }
    }
    return std::nullopt;
}

}  // namespace velvane
