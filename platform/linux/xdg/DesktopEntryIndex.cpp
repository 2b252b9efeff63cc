#include "platform/linux/xdg/DesktopEntryIndex.h"

#include <system_error>
#include <utility>

#include <sys/stat.h>

#include "platform/linux/xdg/InstalledApplications.h"

namespace velvane {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

DesktopEntryIndex::DesktopEntryIndex(SystemLog* log) : log_(log) {}

std::shared_ptr<const DesktopEntrySnapshot> DesktopEntryIndex::refresh() {
    return refresh(InstalledApplications::folders());
}

std::shared_ptr<const DesktopEntrySnapshot> DesktopEntryIndex::refresh(
    const std::vector<std::filesystem::path>& folders) {
    const std::lock_guard lock(mutex_);
    auto stamps = folderStamps(folders);
    if (!unchanged(folders, stamps)) {
        rescan(folders, std::move(stamps));
    }
    return snapshot_;
}

std::shared_ptr<const DesktopEntrySnapshot> DesktopEntryIndex::latest() {
    {
        const std::lock_guard lock(mutex_);
        if (snapshot_) {
            return snapshot_;
        }
    }
    return refresh();
}

// The watch is asked even when the folders changed, so that it starts afresh after the rescan.
bool DesktopEntryIndex::unchanged(const std::vector<std::filesystem::path>& folders,
                                  const std::vector<FolderStamp>& stamps) {
    const bool changesWatched = watching_ && watch_.takeChanges();
    if (!snapshot_ || folders != folders_ || stamps != folderStamps_) {
        return false;
    }
    if (watching_) {
        return !changesWatched;
    }
    return fileStamps(InstalledApplications::entryFiles(folders)) == fileStamps_;
}

// The watch starts before the listing, so that a change made while the files are read is
// seen by the next refresh.
void DesktopEntryIndex::rescan(const std::vector<std::filesystem::path>& folders,
                               std::vector<FolderStamp> stamps) {
    watching_ = watch_.watch(folders);
    const auto files = InstalledApplications::entryFiles(folders);
    fileStamps_ = watching_ ? std::vector<FileStamp>() : fileStamps(files);
    DesktopEntryScan scan = InstalledApplications::readAll(files);
    report(scan);
    snapshot_ = std::make_shared<const DesktopEntrySnapshot>(std::move(scan.files));
    folders_ = folders;
    folderStamps_ = std::move(stamps);
}

void DesktopEntryIndex::report(const DesktopEntryScan& scan) {
    for (const auto& [file, reason] : scan.skipped) {
        if (log_ != nullptr && reported_.insert(file).second) {
            log_->write("Velvane: se pasa por alto la entrada de escritorio " + file.string() +
                        ": " + reason);
        }
    }
}

std::vector<DesktopEntryIndex::FolderStamp> DesktopEntryIndex::folderStamps(
    const std::vector<std::filesystem::path>& folders) {
    std::vector<FolderStamp> result;
    result.reserve(folders.size());
    for (const auto& folder : folders) {
        struct stat status {};
        FolderStamp stamp;
        if (::stat(folder.c_str(), &status) == 0) {
            stamp = {.exists = true,
                     .device = static_cast<std::uintmax_t>(status.st_dev),
                     .inode = static_cast<std::uintmax_t>(status.st_ino),
                     .modifiedNanoseconds =
                         status.st_mtim.tv_sec * kNanosecondsPerSecond + status.st_mtim.tv_nsec};
        }
        result.push_back(stamp);
    }
    return result;
}

std::vector<DesktopEntryIndex::FileStamp> DesktopEntryIndex::fileStamps(
    const std::vector<std::filesystem::path>& files) {
    std::vector<FileStamp> result;
    result.reserve(files.size());
    for (const auto& file : files) {
        std::error_code error;
        FileStamp stamp{file, std::filesystem::last_write_time(file, error), 0};
        stamp.size = std::filesystem::file_size(file, error);
        result.push_back(std::move(stamp));
    }
    return result;
}

}  // namespace velvane
