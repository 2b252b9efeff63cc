#pragma once

#include <QIcon>
#include <optional>
#include <string>
#include <vector>

#include "Velvane/privacy/CatalogEntry.h"
#include "platform/InstalledApplication.h"
#include "platform/Workspace.h"

namespace velvane::AppCatalog {

// The running applications with ordinary windows, one entry per identifier, sorted by name.
std::vector<CatalogEntry> runningApps(Workspace& workspace);

// The installed applications, the first occurrence of each identifier, sorted by name. The
// sorted list of the last call is kept, so that an unchanged catalog is not sorted again. May
// be called from any thread that may ask the workspace for its installed applications.
std::vector<CatalogEntry> installedApps(Workspace& workspace);

// What installedApps makes of these installed applications, made afresh: the first occurrence
// of each identifier, named by its entry or else by its file name, sorted by name.
std::vector<CatalogEntry> catalogOf(const std::vector<InstalledApplication>& installed);

// The icon the desktop shows for the installed application; none when it is not installed or
// names no icon that can be found.
std::optional<QIcon> icon(Workspace& workspace, const std::string& bundleID);

}  // namespace velvane::AppCatalog
