// The entries of the GNOME Shell extension's window list, as the Shell fills them in.
#include <QVariantMap>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/linux/wayland/gnome/ShellWindowDescription.h"
#include "tests/support/CaseName.h"

namespace velvane::testing {
namespace {

// The entry that each case starts from. QVariant::fromValue fixes the integer types, 64 bits for
// the IDs and the pid and an unsigned int for the window type; a plain 4711 would be stored as an
// int.
QVariantMap nativeWindow() {
    return {
        {"id", QVariant::fromValue<qulonglong>(2364315410ULL)},
        {"app", "org.example.Notes.desktop"},
        {"pid", QVariant::fromValue<qlonglong>(4711)},
        {"wm-class", "org.example.Notes"},
        {"wm-class-instance", "org.example.Notes"},
        {"gtk-application-id", ""},
        {"sandboxed-app-id", ""},
        {"minimized", false},
        {"window-type", QVariant::fromValue<uint>(0)},
        {"normal", true},
        {"transient-for", QVariant::fromValue<qulonglong>(0)},
        {"title", "Notes — Überblick"},
        {"wayland", true},
    };
}

// What nativeWindow() must parse to, so the two have to change together. The application ID is the
// "app" value without its ".desktop" suffix, and the two empty ID strings, gtk and sandboxed, give
// nullopt as the last hint.
CompositorWindow parsedNativeWindow() {
    return {.id = 2364315410ULL,
            .applicationID = "org.example.Notes",
            .hints = {WindowClass{"org.example.Notes", "org.example.Notes"}, 4711, std::nullopt},
            .minimized = false,
            .normal = true,
            .transientFor = 0,
            .title = "Notes — Überblick"};
}

struct DescriptionCase {
    std::string name;
    // Laid over nativeWindow() key by key. An invalid QVariant() takes the key out, while an empty
    // string is a valid value: {"wm-class", ""} keeps the key with nothing in it.
    QVariantMap changes;
    // What those changes make of the parsed window; none when no window is expected.
    std::optional<CompositorWindow> expected;
};

// The window is taken by value, so each case changes a copy of its own. The change is a plain
// function pointer, which a lambda converts to only if it captures nothing.
CompositorWindow with(CompositorWindow window, void (*change)(CompositorWindow&)) {
    change(window);
    return window;
}

class ShellWindowDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(ShellWindowDescriptionTest, ParsesTheShellsEntry) {
    QVariantMap description = nativeWindow();
    for (auto change = GetParam().changes.begin(); change != GetParam().changes.end(); ++change) {
        if (change.value().isValid()) {
            // insert() replaces the value of a key that is already there, so the baseline's value
            // does not survive beside the new one.
            description.insert(change.key(), change.value());
        } else {
            description.remove(change.key());
        }
    }
    // Whole windows are compared, so a case also fails when its change spills over into a field it
    // did not mean to touch. A case expecting nullopt passes only if no window is parsed.
    EXPECT_EQ(ShellWindowDescription::parse(description), GetParam().expected);
}

// The application ID needs the suffix and something before it: "window:2", "org.example.Notes" and
// ".desktop" all give none, yet the window itself is still parsed. Only a missing or zero id makes
// the entry no window.
INSTANTIATE_TEST_SUITE_P(
    Entries, ShellWindowDescriptionTest,
    ::testing::Values(
        DescriptionCase{"NativeWindowOfAKnownApplication", {}, parsedNativeWindow()},
        DescriptionCase{
            "MadeUpApplicationNamesNone",
            {{"app", "window:2"}},
            with(parsedNativeWindow(), [](CompositorWindow& w) { w.applicationID.reset(); })},
        DescriptionCase{
            "ApplicationWithoutDesktopSuffixNamesNone",
            {{"app", "org.example.Notes"}},
            with(parsedNativeWindow(), [](CompositorWindow& w) { w.applicationID.reset(); })},
        DescriptionCase{
            "BareDesktopSuffixNamesNone",
            {{"app", ".desktop"}},
            with(parsedNativeWindow(), [](CompositorWindow& w) { w.applicationID.reset(); })},
        DescriptionCase{"XWaylandWindowKeepsBothClassParts",
                        {{"app", "debian-xterm.desktop"},
                         {"wm-class", "XTerm"},
                         {"wm-class-instance", "xterm"},
                         {"wayland", false}},
                        with(parsedNativeWindow(),
                             [](CompositorWindow& w) {
                                 w.applicationID = "debian-xterm";
                                 // WindowClass takes the instance first and the class second. The
                                 // baseline has the same text in both and could not show a swap,
                                 // which this case does.
                                 w.hints.windowClass = WindowClass{"xterm", "XTerm"};
                             })},
        DescriptionCase{
            "WindowWithoutClassHasNone",
            {{"wm-class", ""}, {"wm-class-instance", QVariant()}},
            with(parsedNativeWindow(), [](CompositorWindow& w) { w.hints.windowClass.reset(); })},
        DescriptionCase{
            "SandboxIDGoesBeforeGtkID",
            {{"gtk-application-id", "org.example.Gtk"}, {"sandboxed-app-id", "org.example.Flat"}},
            with(parsedNativeWindow(),
                 [](CompositorWindow& w) { w.hints.gtkApplicationID = "org.example.Flat"; })},
        DescriptionCase{
            "GtkIDWithoutSandbox",
            {{"gtk-application-id", "org.example.Gtk"}},
            with(parsedNativeWindow(),
                 [](CompositorWindow& w) { w.hints.gtkApplicationID = "org.example.Gtk"; })},
        DescriptionCase{"MinimizedTransientDialog",
                        {{"minimized", true},
                         {"normal", false},
                         {"transient-for", QVariant::fromValue<qulonglong>(77)}},
                        with(parsedNativeWindow(),
                             [](CompositorWindow& w) {
                                 w.minimized = true;
                                 // A window that is not normal, or that belongs to another one, is
                                 // still returned; it only carries the facts along.
                                 w.normal = false;
                                 w.transientFor = 77;
                             })},
        DescriptionCase{
            "UnknownProcessIsZero",
            {{"pid", QVariant::fromValue<qlonglong>(0)}},
            with(parsedNativeWindow(), [](CompositorWindow& w) { w.hints.processID = 0; })},
        DescriptionCase{"EntryWithoutIdIsNoWindow", {{"id", QVariant()}}, std::nullopt},
        DescriptionCase{
            "ZeroIdIsNoWindow", {{"id", QVariant::fromValue<qulonglong>(0)}}, std::nullopt}),
    CaseName());

}  // namespace
}  // namespace velvane::testing
