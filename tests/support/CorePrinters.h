#pragma once

#include <ostream>

#include "core/Preferences.h"
#include "core/PreferencesCodec.h"

namespace velvane {

// Lets test failures show a record as its stored document rather than as raw bytes.
inline void PrintTo(const Preferences& preferences, std::ostream* out) {
    *out << PreferencesCodec::encode(preferences).value_or("<not encodable>");
}

}  // namespace velvane
