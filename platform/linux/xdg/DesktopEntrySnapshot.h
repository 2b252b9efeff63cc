#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/linux/xdg/DesktopEntryFile.h"

namespace velvane {

// The desktop entries of the applications folders as read at one time, looked up by
// desktop-file ID and by StartupWMClass. Lookups see only application entries that are not
// Hidden, and only the first entry of an ID. Never changed once made, so any thread may
// read it.
class DesktopEntrySnapshot {
  public:
    DesktopEntrySnapshot() = default;
    explicit DesktopEntrySnapshot(std::vector<DesktopEntryFile> files);

    // Every desktop entry found, in the order of the scan.
    const std::vector<DesktopEntryFile>& files() const { return files_; }
    const DesktopEntryFile* byId(std::string_view id) const;
    // Every application whose StartupWMClass is `wmClass`, or is `lowerCasedClass` once
    // lower-cased: the entry its ID finds, once each, in the order of the scan.
    std::vector<const DesktopEntryFile*> allByStartupWMClass(std::string_view wmClass) const;
    std::vector<const DesktopEntryFile*> allByLowerCasedStartupWMClass(
        std::string_view lowerCasedClass) const;

  private:
    using Lookup = std::unordered_map<std::string, std::size_t>;
    using MultiLookup = std::unordered_map<std::string, std::vector<std::size_t>>;

    const DesktopEntryFile* find(const Lookup& lookup, std::string_view key) const;
    std::vector<const DesktopEntryFile*> findAll(const MultiLookup& lookup,
                                                 std::string_view key) const;

    std::vector<DesktopEntryFile> files_;
    Lookup byId_;
    MultiLookup allByStartupWMClass_;
    MultiLookup allByLowerCasedStartupWMClass_;
};

}  // namespace velvane
