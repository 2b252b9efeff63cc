#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Preferences.h"

namespace velvane::PreferencesCodec {

// The record in `document`, or none when the document is not a JSON object or any member
// present is malformed. Missing and null members take their defaults; unknown ones are ignored.
std::optional<Preferences> decode(std::string_view document);

// The record as compact JSON; none when it cannot be encoded (text that is not UTF-8).
std::optional<std::string> encode(const Preferences& preferences);

}  // namespace velvane::PreferencesCodec
