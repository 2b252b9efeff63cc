// Any stored document loads as a valid record or as the defaults, never crashes, and is never
// changed by loading. A record that loads also survives a save and a second load unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/PreferencesStore.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velvane::Preferences;
    using velvane::PreferencesStore;

    const std::string document(reinterpret_cast<const char*>(data), size);
    velvane::testing::InMemoryDefaultsDatabase defaults;
    defaults.set(PreferencesStore::preferencesKey, document);
    PreferencesStore store(defaults);

    const Preferences loaded = store.load();
    if (defaults.data(PreferencesStore::preferencesKey) != document) {
        std::abort();
    }
    store.save(loaded);
    if (store.load() != loaded) {
        std::abort();
    }
    return 0;
}
