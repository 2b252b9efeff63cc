#pragma once

#include <vector>

#include "Velvane/privacy/PrivateAppRow.h"
#include "Velvane/privacy/PrivateAppsReport.h"
#include "core/TargetApp.h"
#include "platform/Workspace.h"

namespace velvane::PrivateAppsInspector {

// How many of the private applications run, and how many of those are visible or hidden; the
// first running instance decides.
PrivateAppsReport report(Workspace& workspace, const std::vector<TargetApp>& targets);

// One row per private application, in the given order.
std::vector<PrivateAppRow> rows(Workspace& workspace, const std::vector<TargetApp>& targets);

}  // namespace velvane::PrivateAppsInspector
