#pragma once

#include <string>

#include "core/DefaultsDatabase.h"
#include "core/Preferences.h"

namespace velvane {

// Loads and saves the preferences record whole, as one JSON document in the defaults database.
class PreferencesStore {
  public:
    static constexpr const char* preferencesKey = "velvane.preferences.v1";

    explicit PreferencesStore(DefaultsDatabase& defaults);

    // The stored record, or the defaults when nothing usable is stored. Never changes what is
    // stored.
    Preferences load() const;
    // Replaces the stored document; a record that cannot be encoded or stored leaves the previous
    // document in place.
    void save(const Preferences& preferences);

    DefaultsDatabase& defaults() const { return defaults_; }
    const std::string& key() const { return key_; }

  private:
    DefaultsDatabase& defaults_;
    const std::string key_;
};

}  // namespace velvane
