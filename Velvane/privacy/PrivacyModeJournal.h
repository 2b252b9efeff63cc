#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/DefaultsDatabase.h"
#include "core/PrivacyModeRecord.h"

namespace velvane {

// Keeps privacy mode's record in the state database, replaced whole at every change, so that a
// later run in the same session can still restore what this one hid.
class PrivacyModeJournal {
  public:
    static constexpr const char* recordKey = "privacy-mode.v1";

    explicit PrivacyModeJournal(DefaultsDatabase& state);

    // Told where a damaged record was copied before anything replaces it.
    std::function<void(const std::string& location)> onDamagedRecordSetAside;

    // The record an earlier run left; none when there is none or it is damaged, which counts
    // as privacy mode off.
    std::optional<PrivacyModeRecord> load();
    // Something is stored, readable or not.
    bool holdsRecord() const { return state_.contains(recordKey); }
    void save(const PrivacyModeRecord& record);

  private:
    DefaultsDatabase& state_;
};

}  // namespace velvane
