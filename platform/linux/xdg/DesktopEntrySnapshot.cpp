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
        byId_.emplace(file.id, i);
        if (!file.entry.startupWMClass.empty()) {
            byStartupWMClass_.emplace(file.entry.startupWMClass, i);
            byLowerCasedStartupWMClass_.emplace(
                XdgCurrentDesktop::lowerCased(file.entry.startupWMClass), i);
        }
    }
}

const DesktopEntryFile* DesktopEntrySnapshot::byId(std::string_view id) const {
    return find(byId_, id);
}

const DesktopEntryFile* DesktopEntrySnapshot::byStartupWMClass(std::string_view wmClass) const {
    return find(byStartupWMClass_, wmClass);
}

const DesktopEntryFile* DesktopEntrySnapshot::byLowerCasedStartupWMClass(
    std::string_view lowerCasedClass) const {
    return find(byLowerCasedStartupWMClass_, lowerCasedClass);
}

const DesktopEntryFile* DesktopEntrySnapshot::find(const Lookup& lookup,
                                                   std::string_view key) const {
    const auto found = lookup.find(std::string(key));
    return found == lookup.end() ? nullptr : &files_[found->second];
}

}  // namespace velvane
