#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/InstalledApplication.h"
#include "platform/SystemLog.h"
#include "platform/linux/xdg/DesktopEntryIndex.h"
#include "platform/linux/xdg/DesktopEntryLocale.h"
#include "platform/linux/xdg/DesktopEntrySnapshot.h"

namespace velvane {

// The applications installed as desktop entries, over an index of the applications folders
// that is first read on a thread of its own as the catalog is made; its own answers wait for
// that first read. The list of the entries last read is kept, so that asking again while
// nothing changed costs no parsing or naming. Any thread may use it.
class InstalledApplicationCatalog {
  public:
    // Each desktop entry passed over (no regular file, too large) is said once in the log.
    explicit InstalledApplicationCatalog(SystemLog* log = nullptr);
    InstalledApplicationCatalog(const InstalledApplicationCatalog&) = delete;
    InstalledApplicationCatalog& operator=(const InstalledApplicationCatalog&) = delete;
    ~InstalledApplicationCatalog();

    // The entries, read again only when the applications folders changed; they may not have
    // been read yet.
    DesktopEntryIndex& entries() { return index_; }

    // The applications the user can start, duplicates included, named in the locale of the
    // environment; the folders are looked at again first.
    std::vector<InstalledApplication> applications();
    // The first application the user can start with this ID, from the entries as last read.
    std::optional<InstalledApplication> locate(const std::string& bundleID);

  private:
    const std::vector<InstalledApplication>& shownIn(
        const std::shared_ptr<const DesktopEntrySnapshot>& entries);

    DesktopEntryIndex index_;
    std::mutex shownMutex_;
    std::shared_ptr<const DesktopEntrySnapshot> shownEntries_;
    DesktopEntryLocale shownLocale_;
    std::vector<InstalledApplication> shown_;
    // Last, so that it ends before anything it uses.
    std::shared_future<void> firstScan_;
};

}  // namespace velvane
