#pragma once

#include <QObject>
#include <filesystem>
#include <functional>

#include "Velvane/desktop/DesktopContext.h"

// Counts what lies on the desktop and asks for access to the Desktop folder.
namespace velvane::DesktopChecker {

struct Report {
    // Top-level entries of the Desktop folder whose names do not begin with ".".
    int fileCount = 0;
    bool iconsHidden = false;

    bool operator==(const Report&) const = default;
};

// Reads whether the icons are hidden, then counts the Desktop folder's entries.
Report check(const DesktopContext& context);

// The number of top-level entries of `folder` whose names do not begin with "."; each file,
// folder or link counts once, a broken link included. 0 when the folder cannot be listed.
int visibleEntryCount(const std::filesystem::path& folder);

// Lists the Desktop folder on a thread of the global pool, then calls `completion` on the
// calling thread, unless `receiver` (an object of that thread, or null) is destroyed first.
// Access is always granted here; the listing is kept for systems that ask the user when a
// folder is first read.
void requestAccess(const DesktopContext& context, QObject* receiver,
                   std::function<void()> completion);

}  // namespace velvane::DesktopChecker
