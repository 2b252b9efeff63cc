#pragma once

#include <string>

#include "Velvane/desktop/DesktopContext.h"
#include "Velvane/privacy/PrivacyNotices.h"
#include "core/PreferencesStore.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/ScreenWatcherQuery.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

namespace velvane {

// What privacy mode works through. All of it outlives the controller.
struct PrivacyModeServices {
    Workspace& workspace;
    PreferencesStore& store;
    // The desktop icons that Fix Everything hides and Restore shows; its state database also
    // keeps privacy mode's record.
    DesktopContext& desktop;
    MainQueue& mainQueue;
    Clock& clock;
    // None posts nothing.
    PrivacyNotices* notices = nullptr;
    // Whether the screen is captured; none: never, as far as anyone can tell.
    ScreenWatcherQuery* screenWatcherQuery = nullptr;
    // Where the few failures worth a line go; none writes nothing.
    SystemLog* log = nullptr;
    // The login session of this run; empty when it cannot be told.
    std::string loginSession = {};
};

}  // namespace velvane
