#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/linux/system/UniqueFd.h"

namespace velvane {

// The temporary files through which a file is replaced: ".<name>.XXXXXX" beside the file, filled
// and then renamed over it. A writer holds an exclusive flock(2) on its temporary from its
// creation until it has renamed it, so a temporary that nobody holds locked belongs to no save in
// progress: its writer was killed on the way. Such a temporary is removed once it is older than
// `staleAge`, which covers the instant between the creation and the lock.
class ReplacementTemporaries {
  public:
    static constexpr std::chrono::seconds staleAge{60};

    // A new temporary for `name` in `directory`, readable and writable by the user alone and
    // locked for as long as the descriptor stays open; `path` is set to where it is. An invalid
    // descriptor, with errno set, when none can be made.
    static UniqueFd create(const std::filesystem::path& directory, std::string_view name,
                           std::string& path);

    // The name that the temporary named `temporaryName` was to replace; empty for a name that is
    // not one of a temporary.
    static std::string_view replacedName(std::string_view temporaryName);

    // Removes from `directory` every temporary of the user's whose replaced name `isOurs`
    // accepts, that no writer holds and that was last written more than `staleAge` ago.
    static void removeStale(const std::filesystem::path& directory,
                            const std::function<bool(std::string_view name)>& isOurs);
};

}  // namespace velvane
