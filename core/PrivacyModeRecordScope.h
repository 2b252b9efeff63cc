#pragma once

#include <set>
#include <string>

#include "core/PrivacyModeRecord.h"

namespace velvane::PrivacyModeRecordScope {

// The applications the record names, in the engine's records or among the hidden windows, that
// are not among `applications`.
std::set<std::string> applicationsOutside(const PrivacyModeRecord& record,
                                          const std::set<std::string>& applications);

// The record with everything about other applications left out, so that a record taken over
// from another run acts only on `applications` (the private applications now). The focus noted
// at hiding stays: it is given back only to a window that is restored.
PrivacyModeRecord limitedTo(const PrivacyModeRecord& record,
                            const std::set<std::string>& applications);

}  // namespace velvane::PrivacyModeRecordScope
