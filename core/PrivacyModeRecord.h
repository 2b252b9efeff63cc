#pragma once

#include <string>

#include "core/HiddenWindowsRecord.h"
#include "core/HideEngineRecord.h"

namespace velvane {

// Privacy mode as a run left it: the engine's records, the windows it minimized and the display
// they were on.
struct PrivacyModeRecord {
    std::string display;
    HideEngineRecord engine;
    HiddenWindowsRecord hidden;

    bool operator==(const PrivacyModeRecord&) const = default;
};

}  // namespace velvane
