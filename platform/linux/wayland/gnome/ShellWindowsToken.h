#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velvane::ShellWindowsToken {

// The file's name in Velvane's private runtime folder ($XDG_RUNTIME_DIR/velvane, mode 0700),
// where Velvane's GNOME Shell extension reads it.
inline constexpr const char* fileName = "shell-windows.token";

// The secret that every call to the extension carries, so that it answers Velvane alone: the
// one in the file when it holds a well-formed token, else a new random one written there (mode
// 0600, replaced whole). None when $XDG_RUNTIME_DIR/velvane cannot be had.
std::optional<std::string> establish();

// The same in `folder`, for the tests.
std::optional<std::string> establishIn(const std::filesystem::path& folder);

}  // namespace velvane::ShellWindowsToken
