#pragma once

#include <filesystem>
#include <optional>

namespace velvane::XdgDirectories {

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path home();

// $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or not absolute.
std::filesystem::path configHome();

// $XDG_STATE_HOME, or ~/.local/state when it is unset, empty or not absolute.
std::filesystem::path stateHome();

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute.
std::filesystem::path dataHome();

// Velvane's private folder for short-lived files, made if missing: $XDG_RUNTIME_DIR/velvane,
// or, when that is unset or cannot be had safely, a fresh folder that mkdtemp makes in the
// temporary directory. Only the user can reach it (mode 0700); none when neither can be made.
std::optional<std::filesystem::path> privateRuntimeDirectory();

}  // namespace velvane::XdgDirectories
