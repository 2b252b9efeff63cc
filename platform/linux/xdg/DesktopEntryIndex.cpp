#include "platform/linux/xdg/DesktopEntryIndex.h"

#include <system_error>

#include "platform/linux/xdg/InstalledApplications.h"

namespace velvane {

void DesktopEntryIndex::refresh() {
    const auto paths = InstalledApplications::entryFiles(InstalledApplications::folders());
    auto current = stamps(paths);
    if (scanned_ && current == stamps_) {
        return;
    }
    scanned_ = true;
    stamps_ = std::move(current);
    files_ = InstalledApplications::read(paths);
    rebuildLookups();
}

const DesktopEntryFile* DesktopEntryIndex::byId(std::string_view id) const {
    return find(byId_, files_, id);
}

const DesktopEntryFile* DesktopEntryIndex::byStartupWMClass(std::string_view wmClass) const {
    return find(byStartupWMClass_, files_, wmClass);
}

std::vector<DesktopEntryIndex::FileStamp> DesktopEntryIndex::stamps(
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

void DesktopEntryIndex::rebuildLookups() {
    byId_.clear();
    byStartupWMClass_.clear();
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const DesktopEntryFile& file = files_[i];
        if (!file.isApplication()) {
            continue;
        }
        byId_.emplace(file.id, i);
        if (!file.entry.startupWMClass.empty()) {
            byStartupWMClass_.emplace(file.entry.startupWMClass, i);
        }
    }
}

const DesktopEntryFile* DesktopEntryIndex::find(
    const std::unordered_map<std::string, std::size_t>& map,
    const std::vector<DesktopEntryFile>& files, std::string_view key) {
    const auto found = map.find(std::string(key));
    return found == map.end() ? nullptr : &files[found->second];
}

}  // namespace velvane
