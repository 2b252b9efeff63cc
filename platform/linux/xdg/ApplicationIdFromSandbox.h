#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velvane::ApplicationIdFromSandbox {

// The application ID of the Flatpak sandbox that the process runs in: the "name" of the
// [Application] group of /.flatpak-info as the process sees it. None outside a sandbox, for
// process 0 and when the file cannot be read.
std::optional<std::string> forProcess(std::int64_t processID);

// The same from the text of a .flatpak-info file.
std::optional<std::string> fromFlatpakInfo(std::string_view text);

}  // namespace velvane::ApplicationIdFromSandbox
