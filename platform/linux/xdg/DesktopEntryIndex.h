#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/SystemLog.h"
#include "platform/linux/xdg/DesktopEntryScan.h"
#include "platform/linux/xdg/DesktopEntrySnapshot.h"
#include "platform/linux/xdg/FolderChangeWatch.h"

namespace velvane {

// The desktop entries of the applications folders, read again only when something in the
// folders changed: the folders are watched through inotify, and their own coming, going and
// replacement are seen from their status. Where they cannot be watched, every refresh compares
// the size and modification time of each entry file instead. Any thread may use it; refreshes
// are made one at a time.
class DesktopEntryIndex {
  public:
    // Each file passed over (no regular file, too large) is said once in the log, if any.
    explicit DesktopEntryIndex(SystemLog* log = nullptr);

    // The entries of these folders (those of InstalledApplications::folders() when none are
    // given), read again when anything changed since the last refresh.
    std::shared_ptr<const DesktopEntrySnapshot> refresh();
    std::shared_ptr<const DesktopEntrySnapshot> refresh(
        const std::vector<std::filesystem::path>& folders);
    // The entries of the last refresh without looking at the folders; a refresh when there was
    // none yet.
    std::shared_ptr<const DesktopEntrySnapshot> latest();

  private:
    struct FolderStamp {
        bool exists = false;
        std::uintmax_t device = 0;
        std::uintmax_t inode = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const FolderStamp&) const = default;
    };
    struct FileStamp {
        std::filesystem::path path;
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };

    static std::vector<FolderStamp> folderStamps(const std::vector<std::filesystem::path>& folders);
    static std::vector<FileStamp> fileStamps(const std::vector<std::filesystem::path>& files);
    bool unchanged(const std::vector<std::filesystem::path>& folders,
                   const std::vector<FolderStamp>& stamps);
    void rescan(const std::vector<std::filesystem::path>& folders, std::vector<FolderStamp> stamps);
    void report(const DesktopEntryScan& scan);

    SystemLog* log_;
    std::mutex mutex_;
    std::shared_ptr<const DesktopEntrySnapshot> snapshot_;
    std::vector<std::filesystem::path> folders_;
    std::vector<FolderStamp> folderStamps_;
    FolderChangeWatch watch_;
    bool watching_ = false;
    // Compared instead of the watch where the folders cannot be watched.
    std::vector<FileStamp> fileStamps_;
    std::set<std::filesystem::path> reported_;
};

}  // namespace velvane
