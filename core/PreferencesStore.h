#pragma once

#include <functional>
#include <mutex>
#include <optional>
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
    // stored. A document equal to the one decoded last is not decoded again.
    Preferences load() const;
    // Replaces the stored document; a record that cannot be encoded or stored leaves the previous
    // document in place. A stored document that does not load is first set aside in the
    // database, so that what the user had is not lost.
    void save(const Preferences& preferences);

    DefaultsDatabase& defaults() const { return defaults_; }
    const std::string& key() const { return key_; }

    // Called with where a document that did not load was set aside, before it is replaced.
    std::function<void(const std::string& location)> onDamagedDocumentSetAside;

  private:
    std::optional<Preferences> storedPreferences() const;
    void setAsideUnloadableDocument();

    DefaultsDatabase& defaults_;
    const std::string key_;
    // The document decoded last and what it gave: the panel loads the record several times
    // each time it opens, and a long list of private applications makes decoding costly.
    mutable std::mutex decodedMutex_;
    mutable std::optional<std::string> decodedDocument_;
    mutable std::optional<Preferences> decoded_;
};

}  // namespace velvane
