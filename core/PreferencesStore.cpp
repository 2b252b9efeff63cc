#include "core/PreferencesStore.h"

#include "core/PreferencesCodec.h"

namespace velvane {

PreferencesStore::PreferencesStore(DefaultsDatabase& defaults)
    : defaults_(defaults), key_(preferencesKey) {}

Preferences PreferencesStore::load() const {
    return storedPreferences().value_or(Preferences{});
}

void PreferencesStore::save(const Preferences& preferences) {
    if (const auto document = PreferencesCodec::encode(preferences)) {
        setAsideUnloadableDocument();
        defaults_.set(key_, *document);
    }
}

std::optional<Preferences> PreferencesStore::storedPreferences() const {
    auto document = defaults_.data(key_);
    if (!document) {
        return std::nullopt;
    }
    const std::lock_guard lock(decodedMutex_);
    if (document != decodedDocument_) {
        decoded_ = PreferencesCodec::decode(*document);
        decodedDocument_ = std::move(document);
    }
    return decoded_;
}

void PreferencesStore::setAsideUnloadableDocument() {
    if (!defaults_.contains(key_) || storedPreferences()) {
        return;
    }
    // A copy that cannot be made does not stop the save: the new settings matter more.
    const auto location = defaults_.setAside(key_);
    if (location && onDamagedDocumentSetAside) {
        onDamagedDocumentSetAside(*location);
    }
}

}  // namespace velvane
