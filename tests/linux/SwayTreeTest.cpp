/*
 * Checks how SwayTree::parse turns sway's JSON tree into a flat list of window states. One sample
 * tree holds the usual kinds of container, and expectedWindows spells out by hand what must come
 * of it. Smaller trees cover the edges: a parent that is not listed, text that must be refused as
 * a whole, and fields of the wrong type. The distinction to keep in mind is that a malformed
 * structure yields no tree, while a malformed optional field only loses its value.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/linux/wayland/sway/SwayTree.h"

namespace velvane::testing {
namespace {

// A tree as sway 1.7 sends it, cut down to the fields that matter: the scratchpad with a
// window, a workspace with a tiled Wayland window, a split holding an XWayland window and its
// dialog, a focused floating window, and a second workspace with a window that names nothing.
constexpr const char* kTree = R"({
  "id": 1, "type": "root", "name": "root", "nodes": [
    {"id": 2147483647, "type": "output", "name": "__i3", "nodes": [
      {"id": 2147483646, "type": "workspace", "name": "__i3_scratch", "nodes": [],
       "floating_nodes": [
        {"id": 9, "type": "floating_con", "name": "Diary", "app_id": "diary", "pid": 300,
         "shell": "xdg_shell", "window": null, "focused": false, "nodes": [],
         "floating_nodes": []}]}]},
    {"id": 3, "type": "output", "name": "HEADLESS-1", "nodes": [
      {"id": 4, "type": "workspace", "name": "1", "nodes": [
        {"id": 5, "type": "con", "name": "Wayland Terminal",
         "app_id": "org.freedesktop.weston.wayland-terminal", "pid": 100, "shell": "xdg_shell",
         "window": null, "focused": false, "nodes": [], "floating_nodes": []},
        {"id": 10, "type": "con", "name": null, "layout": "splith", "focused": false,
         "nodes": [
          {"id": 6, "type": "con", "name": "xterm", "app_id": null, "pid": 200,
           "shell": "xwayland", "window": 4194316,
           "window_properties": {"class": "Diary", "instance": "xterm", "title": "xterm",
                                 "transient_for": null},
           "focused": false, "nodes": [], "floating_nodes": []},
          {"id": 8, "type": "con", "name": "Save", "pid": 200, "shell": "xwayland",
           "window": 4194320,
           "window_properties": {"class": "Diary", "instance": "xterm", "title": "Save",
                                 "transient_for": 4194316, "window_type": "dialog"},
           "focused": false, "nodes": [], "floating_nodes": []}],
         "floating_nodes": []}],
       "floating_nodes": [
        {"id": 7, "type": "floating_con", "name": "Notes", "app_id": "notes", "pid": 400,
         "shell": "xdg_shell", "window": null, "focused": true, "nodes": [],
         "floating_nodes": []}]},
      {"id": 13, "type": "workspace", "name": "2", "nodes": [
        {"id": 11, "type": "con", "name": null, "app_id": null, "pid": 0, "shell": "xdg_shell",
         "focused": false, "nodes": [], "floating_nodes": []}],
       "floating_nodes": []}]}]})";

// Fills in what the expected windows have in common and leaves the flags at their defaults, so
// that expectedWindows sets only what is special about each one. The workspace defaults to the one
// named 1, where four of the six windows are.
SwayWindowState state(std::uint64_t id, std::optional<WindowClass> windowClass, std::int64_t pid,
                      std::string title, std::string workspace = "1") {
    SwayWindowState state;
    state.workspace = std::move(workspace);
    state.window.id = id;
    state.window.hints.windowClass = std::move(windowClass);
    state.window.hints.processID = pid;
    state.window.title = std::move(title);
    return state;
}

std::vector<SwayWindowState> expectedWindows() {
    // A Wayland window has only an app_id, which is expected in both halves of its class.
    auto terminal = state(5,
                          WindowClass{"org.freedesktop.weston.wayland-terminal",
                                      "org.freedesktop.weston.wayland-terminal"},
                          100, "Wayland Terminal");
    // For an XWayland window the instance comes first and the class second, both taken from
    // window_properties; its app_id is null.
    auto xterm = state(6, WindowClass{"xterm", "Diary"}, 200, "xterm");
    auto notes = state(7, WindowClass{"notes", "notes"}, 400, "Notes");
    notes.floating = true;
    notes.focused = true;
    auto dialog = state(8, WindowClass{"xterm", "Diary"}, 200, "Save");
    dialog.window.normal = false;
    // The tree names the parent by its X11 window, 4194316. The parser must translate that into
    // the container ID of the window that has it, which is 6.
    dialog.window.transientFor = 6;
    auto diary = state(9, WindowClass{"diary", "diary"}, 300, "Diary", "__i3_scratch");
    // Being on the __i3_scratch workspace is what counts as minimized; the node has no field of
    // its own for it.
    diary.window.minimized = true;
    diary.floating = true;
    // A null app_id gives no class at all rather than an empty one, and the window is still
    // listed.
    auto nameless = state(11, std::nullopt, 0, "", "2");
    // The order is by container ID: 5, 6, 7, 8, 9, 11. The text has them as 9, 5, 6, 8, 7, 11,
    // with the scratchpad first and floating windows after tiled ones, so the parser cannot keep
    // the order in which it meets them.
    return {terminal, xterm, notes, dialog, diary, nameless};
}

TEST(SwayTreeTest, EveryViewIsListedInTheOrderOfItsCreationWithWhatItSaysOfItself) {
    const auto tree = SwayTree::parse(kTree);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->windows, expectedWindows());
    EXPECT_EQ(tree->focusedWindow(), 7u);
}

TEST(SwayTreeTest, WindowsAreFoundByContainerId) {
    const auto tree = SwayTree::parse(kTree);
    ASSERT_TRUE(tree);
    ASSERT_NE(tree->find(9), nullptr);
    EXPECT_TRUE(tree->find(9)->window.minimized);
    // Container 10 has type con just as windows do, but it has no shell or pid and merely holds
    // children. Type alone therefore does not make a window.
    EXPECT_EQ(tree->find(10), nullptr) << "a split container is no window";
    EXPECT_EQ(tree->find(4), nullptr);
}

TEST(SwayTreeTest, ADialogWhoseParentIsNotListedIsStillNoNormalWindow) {
    const auto tree = SwayTree::parse(R"({"id": 1, "type": "root", "nodes": [
        {"id": 8, "type": "con", "shell": "xwayland", "pid": 5, "window": 77,
         "window_properties": {"class": "A", "instance": "a", "transient_for": 99}}]})");
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->windows.size(), 1u);
    // No listed window has X11 ID 99, so there is no container to point to and transientFor stays
    // 0. The mere presence of transient_for still marks the window as a dialog.
    EXPECT_FALSE(tree->windows[0].window.normal);
    EXPECT_EQ(tree->windows[0].window.transientFor, 0u);
    EXPECT_EQ(tree->focusedWindow(), std::nullopt);
}

TEST(SwayTreeTest, TextThatIsNoTreeIsRefused) {
    // Valid JSON is not enough: an array, a null and a child that is the number 3 are refused as
    // well. One bad node rejects the whole tree instead of being dropped from it.
    for (const char* text :
         {"", "[]", "{\"id\": 1, \"nodes\": [3]}", "{\"id\": 1, \"nodes\": [", "null",
          // One container id for two windows.
          R"({"id": 1, "nodes": [{"id": 6, "type": "con", "shell": "xdg_shell"},
              {"id": 6, "type": "con", "shell": "xwayland", "focused": true}]})"}) {
        EXPECT_EQ(SwayTree::parse(text), std::nullopt) << text;
    }
}

TEST(SwayTreeTest, FieldsOfTheWrongKindAreTakenAsAbsent) {
    const auto tree = SwayTree::parse(R"({"id": 1, "type": "root", "nodes": [
        {"id": 4, "type": "con", "shell": "xdg_shell", "pid": "12", "app_id": 5,
         "name": ["x"], "focused": "yes", "window_properties": 3},
        {"id": "5", "type": "con", "shell": "xdg_shell", "app_id": "dropped"}]})");
    ASSERT_TRUE(tree);
    // The pid given as text becomes 0, the numeric app_id gives no class, and the text "yes" does
    // not count as focused. The ID is the exception: a window whose ID is the text "5" cannot be
    // addressed, so it is left out of the list.
    EXPECT_EQ(tree->windows, (std::vector<SwayWindowState>{state(4, std::nullopt, 0, "", "")}));
}

}  // namespace
}  // namespace velvane::testing
