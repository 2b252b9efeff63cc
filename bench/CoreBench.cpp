// The core's hot paths: every panel refresh loads the preferences and builds the readiness
// state, and every view asks for its texts. Each is measured beside a baseline doing the least
// the same job needs.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/Localizer.h"
#include "core/PreferencesStore.h"
#include "core/ReadinessChecklistEngine.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"

namespace {

using namespace velvane;

std::string documentWithApps(int count) {
    testing::InMemoryDefaultsDatabase defaults;
    Preferences record;
    for (int i = 0; i < count; ++i) {
        record.targetApps.push_back(
            {"org.example.App" + std::to_string(i), "Application " + std::to_string(i)});
    }
    PreferencesStore(defaults).save(record);
    return *defaults.data(PreferencesStore::preferencesKey);
}

void preferencesLoad(benchmark::State& state) {
    testing::InMemoryDefaultsDatabase defaults;
    defaults.set(PreferencesStore::preferencesKey,
                 documentWithApps(static_cast<int>(state.range(0))));
    PreferencesStore store(defaults);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.load());
    }
}
BENCHMARK(preferencesLoad)->Arg(0)->Arg(20)->Arg(200);

// Baseline: parsing the same document into a generic JSON value, with no checks.
void baselineJsonParse(benchmark::State& state) {
    const std::string document = documentWithApps(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(document));
    }
}
BENCHMARK(baselineJsonParse)->Arg(0)->Arg(20)->Arg(200);

void checklistBuild(benchmark::State& state) {
    const ReadinessInput input{.privateAppsVisible = 2,
                               .desktopFileCount = 12,
                               .notifications = NotificationStatus::mayAppear,
                               .cameraEvaluated = true,
                               .cameraOK = true,
                               .micEvaluated = true,
                               .micOK = false};
    const ReadinessChecklistEngine engine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.build(input));
    }
}
BENCHMARK(checklistBuild);

void localizerLookupAllKeys(benchmark::State& state) {
    const Localizer localizer;
    for (auto _ : state) {
        for (LocKey key : allCases<LocKey>()) {
            benchmark::DoNotOptimize(localizer.string(key, "ar"));
        }
    }
}
BENCHMARK(localizerLookupAllKeys);

}  // namespace
