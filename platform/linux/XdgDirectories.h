#pragma once

#include <filesystem>

namespace velvane::XdgDirectories {

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path home();

// $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or not absolute.
std::filesystem::path configHome();

// $XDG_STATE_HOME, or ~/.local/state when it is unset, empty or not absolute.
std::filesystem::path stateHome();

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute.
std::filesystem::path dataHome();

}  // namespace velvane::XdgDirectories
