#include "platform/linux/xdg/InstalledApplicationCatalog.h"

#include <algorithm>

#include "platform/linux/xdg/InstalledApplications.h"

namespace velvane {

// The folders are found here, since the environment is only read safely on the thread that
// makes the catalog.
InstalledApplicationCatalog::InstalledApplicationCatalog(SystemLog* log)
    : index_(log),
      firstScan_(std::async(std::launch::async, [this, folders = InstalledApplications::folders()] {
                     index_.refresh(folders);
                 }).share()) {}

InstalledApplicationCatalog::~InstalledApplicationCatalog() = default;

std::vector<InstalledApplication> InstalledApplicationCatalog::applications() {
    firstScan_.wait();
    const auto entries = index_.refresh();
    const std::lock_guard lock(shownMutex_);
    return shownIn(entries);
}

// The index finds the first application entry of the ID; only when that one is not shown can
// a later copy be the first shown one.
std::optional<InstalledApplication> InstalledApplicationCatalog::locate(
    const std::string& bundleID) {
    firstScan_.wait();
    const auto entries = index_.latest();
    const DesktopEntryFile* first = entries->byId(bundleID);
    if (first == nullptr) {
        return std::nullopt;
    }
    if (first->isShown()) {
        return InstalledApplication{
            first->id, first->entry.localizedName(DesktopEntryLocale::fromEnvironment()),
            first->entry.icon, first->location.string()};
    }
    const std::lock_guard lock(shownMutex_);
    const auto& shown = shownIn(entries);
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const auto& application) {
        return application.bundleID == bundleID;
    });
    return found == shown.end() ? std::nullopt : std::optional(*found);
}

const std::vector<InstalledApplication>& InstalledApplicationCatalog::shownIn(
    const std::shared_ptr<const DesktopEntrySnapshot>& entries) {
    const auto locale = DesktopEntryLocale::fromEnvironment();
    if (entries != shownEntries_ || locale != shownLocale_) {
        shown_ = InstalledApplications::shown(entries->files(), locale);
        shownEntries_ = entries;
        shownLocale_ = locale;
    }
    return shown_;
}

}  // namespace velvane
