#pragma once

#include <string>

#include "core/HiddenWindowsRecord.h"
#include "core/HideEngineRecord.h"

namespace velvane {

// Privacy mode as a run left it: the engine's records, the windows it minimized and the display
// they were on, the login session of the run, and the run of the window system whose handles
// name the windows (empty where handles outlive it). Records of older runs name neither.
struct PrivacyModeRecord {
    std::string display;
    HideEngineRecord engine;
    HiddenWindowsRecord hidden;
    std::string session = {};
    std::string windowSystem = {};

    bool operator==(const PrivacyModeRecord&) const = default;
};

}  // namespace velvane
