#include "platform/linux/xdg/DesktopEntrySnapshot.h"

#include <utility>

#include "platform/linux/xdg/XdgCurrentDesktop.h"

namespace velvane {

DesktopEntrySnapshot::DesktopEntrySnapshot(std::vector<DesktopEntryFile> files)
    : files_(std::move(files)) {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const DesktopEntryFile& file = files_[i];
        if (!file.isApplication()) {
            continue;
        }
        // A later entry of an ID already seen is passed over, as its ID finds the first.
        if (!byId_.emplace(file.id, i).second) {
            continue;
        }
        if (!file.entry.startupWMClass.empty()) {
            const std::string lowerCased = XdgCurrentDesktop::lowerCased(file.entry.startupWMClass);
            allByStartupWMClass_[file.entry.startupWMClass].push_back(i);
            allByLowerCasedStartupWMClass_[lowerCased].push_back(i);
        }
    }
}

const DesktopEntryFile* DesktopEntrySnapshot::byId(std::string_view id) const {
    return find(byId_, id);
}

std::vector<const DesktopEntryFile*> DesktopEntrySnapshot::allByStartupWMClass(
    std::string_view wmClass) const {
    return findAll(allByStartupWMClass_, wmClass);
}

std::vector<const DesktopEntryFile*> DesktopEntrySnapshot::allByLowerCasedStartupWMClass(
    std::string_view lowerCasedClass) const {
    return findAll(allByLowerCasedStartupWMClass_, lowerCasedClass);
}

std::vector<const DesktopEntryFile*> DesktopEntrySnapshot::findAll(const MultiLookup& lookup,
                                                                   std::string_view key) const {
    std::vector<const DesktopEntryFile*> entries;
    if (const auto found = lookup.find(std::string(key)); found != lookup.end()) {
        for (std::size_t index : found->second) {
            entries.push_back(&files_[index]);
        }
    }
    return entries;
}

const DesktopEntryFile* DesktopEntrySnapshot::find(const Lookup& lookup,
                                                   std::string_view key) const {
    const auto found = lookup.find(std::string(key));
    return found == lookup.end() ? nullptr : &files_[found->second];
}

}  // namespace velvane
