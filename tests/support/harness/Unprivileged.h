#pragma once

#include <filesystem>
#include <functional>

namespace velvane::testing {

// Runs `body` in a child process that has given up root's privileges (as the user "nobody"),
// so that file permissions apply to it even when the tests run as root. `workspace` is handed
// to that user first. Returns the child's exit code, or -1 when it did not exit normally.
int runUnprivileged(const std::filesystem::path& workspace, const std::function<int()>& body);

}  // namespace velvane::testing
