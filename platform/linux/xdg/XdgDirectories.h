#pragma once

#include <filesystem>
#include <optional>

namespace velvane::XdgDirectories {

// The user's home folder: $HOME, else the password database's entry.
// Not QDir::homePath(), which takes a relative $HOME as it is and gives "/" without one.
std::filesystem::path home();

// $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or not absolute.
// Not QStandardPaths::GenericConfigLocation, which in Qt 6.4 keeps a relative value.
std::filesystem::path configHome();

// $XDG_STATE_HOME, or ~/.local/state when it is unset, empty or not absolute.
// QStandardPaths has no state location before Qt 6.7.
std::filesystem::path stateHome();

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute.
// Not QStandardPaths::GenericDataLocation, which in Qt 6.4 keeps a relative value.
std::filesystem::path dataHome();

// Velvane's private folder for short-lived files, made if missing: $XDG_RUNTIME_DIR/velvane,
// or, when that is unset or cannot be had safely, a fresh folder that mkdtemp makes in the
// temporary directory. Only the user can reach it (mode 0700); none when neither can be made.
// Not QStandardPaths::RuntimeLocation: it makes a missing $XDG_RUNTIME_DIR or /tmp/runtime-<user>.
std::optional<std::filesystem::path> privateRuntimeDirectory();

}  // namespace velvane::XdgDirectories
