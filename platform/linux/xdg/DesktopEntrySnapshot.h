#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/linux/xdg/DesktopEntryFile.h"

namespace velvane {

// The desktop entries of the applications folders as read at one time, looked up by
// desktop-file ID and by StartupWMClass. Lookups see only application entries that are not
// Hidden, and the first occurrence of a key wins. Never changed once made, so any thread may
// read it.
class DesktopEntrySnapshot {
  public:
    DesktopEntrySnapshot() = default;
    explicit DesktopEntrySnapshot(std::vector<DesktopEntryFile> files);

    // Every desktop entry found, in the order of the scan.
    const std::vector<DesktopEntryFile>& files() const { return files_; }
    const DesktopEntryFile* byId(std::string_view id) const;
    const DesktopEntryFile* byStartupWMClass(std::string_view wmClass) const;
    // The first entry whose StartupWMClass, lower-cased, is `lowerCasedClass`.
    const DesktopEntryFile* byLowerCasedStartupWMClass(std::string_view lowerCasedClass) const;

  private:
    using Lookup = std::unordered_map<std::string, std::size_t>;

    const DesktopEntryFile* find(const Lookup& lookup, std::string_view key) const;

    std::vector<DesktopEntryFile> files_;
    Lookup byId_;
    Lookup byStartupWMClass_;
    Lookup byLowerCasedStartupWMClass_;
};

}  // namespace velvane
