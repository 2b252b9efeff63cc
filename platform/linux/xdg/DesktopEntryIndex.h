#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/linux/xdg/DesktopEntryFile.h"

namespace velvane {

// The desktop entries of the applications folders, looked up by desktop-file ID and by
// StartupWMClass. Lookups see only application entries that are not Hidden, and the first
// occurrence of a key wins.
class DesktopEntryIndex {
  public:
    // Reads the folders again when a file was added, removed or changed since the last refresh.
    void refresh();

    // Every desktop entry found, in the order of the scan.
    const std::vector<DesktopEntryFile>& files() const { return files_; }
    const DesktopEntryFile* byId(std::string_view id) const;
    const DesktopEntryFile* byStartupWMClass(std::string_view wmClass) const;

  private:
    struct FileStamp {
        std::filesystem::path path;
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };

    static std::vector<FileStamp> stamps(const std::vector<std::filesystem::path>& files);
    void rebuildLookups();
    static const DesktopEntryFile* find(const std::unordered_map<std::string, std::size_t>& map,
                                        const std::vector<DesktopEntryFile>& files,
                                        std::string_view key);

    bool scanned_ = false;
    std::vector<FileStamp> stamps_;
    std::vector<DesktopEntryFile> files_;
    std::unordered_map<std::string, std::size_t> byId_;
    std::unordered_map<std::string, std::size_t> byStartupWMClass_;
};

}  // namespace velvane
