#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/PrivacyModeRecord.h"

namespace velvane::PrivacyModeRecordCodec {

// The record in `document`; none when the document is not a JSON object of this format or any
// member is missing or malformed.
std::optional<PrivacyModeRecord> decode(std::string_view document);

// The record as compact JSON; none when it cannot be encoded (text that is not UTF-8).
std::optional<std::string> encode(const PrivacyModeRecord& record);

}  // namespace velvane::PrivacyModeRecordCodec
