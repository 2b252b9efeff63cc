#pragma once

#include "Velvane/desktop/DesktopContext.h"
#include "core/HideEngine.h"
#include "core/PreferencesStore.h"

// The one-click privacy action.
namespace velvane::FixEverything {

// Turns privacy mode on over the private applications unless it is on already, and hides the
// desktop icons when the preferences ask for it and they are not hidden yet. True when
// notifications may still appear during the call: checking them is on and they are not marked
// handled.
bool run(HideEngine& engine, const PreferencesStore& store, const DesktopContext& context);

}  // namespace velvane::FixEverything
