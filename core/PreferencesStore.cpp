#include "core/PreferencesStore.h"

#include "core/PreferencesCodec.h"

namespace velvane {

PreferencesStore::PreferencesStore(DefaultsDatabase& defaults)
    : defaults_(defaults), key_(preferencesKey) {}

Preferences PreferencesStore::load() const {
    const auto document = defaults_.data(key_);
    if (!document) {
        return Preferences{};
    }
    return PreferencesCodec::decode(*document).value_or(Preferences{});
}

void PreferencesStore::save(const Preferences& preferences) {
    if (const auto document = PreferencesCodec::encode(preferences)) {
        defaults_.set(key_, *document);
    }
}

}  // namespace velvane
