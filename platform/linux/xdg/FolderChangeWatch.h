#pragma once

#include <filesystem>
#include <vector>

#include "platform/linux/system/UniqueFd.h"

namespace velvane {

// Tells whether anything inside some folders was created, removed, renamed, written or had
// its attributes changed, through inotify. Folders that do not exist are not watched; whoever
// uses the watch notices their coming and going by other means.
class FolderChangeWatch {
  public:
    // Watches exactly the folders of this list that exist, from now on, and forgets earlier
    // changes; false when one of them cannot be watched (inotify missing or out of watches).
    bool watch(const std::vector<std::filesystem::path>& folders);
    // Whether a change came since watch() or the last call; never waits.
    bool takeChanges();

  private:
    UniqueFd fd_;
};

}  // namespace velvane
