// Privacy mode on a real X display (Xvfb managed by openbox): counting the private applications
// for the panel, refreshing the readiness state with the private applications' icons and the
// desktop's icon setting, listing the installed applications for the settings, and Fix
// Everything hiding windows, beside a shell script that minimizes the same windows with xdotool.
//
// Each group of benchmarks gets a display of its own with only its windows on it, started on
// first use and ended before the next group's, so that one group's windows never weigh on
// another's figures. Times are wall-clock: most of the work is done by the X server and the
// window manager, not by this process.
#include <QGuiApplication>
#include <QLocale>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "Velvane/privacy/AppCatalog.h"
#include "Velvane/privacy/FixEverything.h"
#include "Velvane/privacy/PrivateAppsInspector.h"
#include "Velvane/privacy/ScreenWatcher.h"
#include "Velvane/privacy/ShareMonitor.h"
#include "Velvane/privacy/SystemAppHiding.h"
#include "Velvane/readiness/ReadinessCoordinator.h"
#include "core/HideEngine.h"
#include "core/PreferencesStore.h"
#include "platform/linux/pipewire/PipeWireScreenCastWatcher.h"
#include "platform/linux/system/PosixProcessRunner.h"
#include "platform/linux/x11/X11Workspace.h"
#include "platform/linux/xdg/InstalledApplicationCatalog.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingProcessRunner.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/fakes/VirtualClock.h"
#include "tests/support/fakes/VirtualMainQueue.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XDisplayProbe.h"
#include "tests/support/harness/XServerHarness.h"
#include "tests/support/harness/XTestClient.h"

namespace {

using namespace velvane;
using testing::XDisplayProbe;
using Window = XDisplayProbe::Window;

constexpr int kPrivateAppCount = 20;
constexpr int kPrivateAppsAtScale = 3000;
constexpr int kInstalledEntryCount = 5000;
// How many of the installed entries are in the last XDG_DATA_DIRS folder (as /usr/share is); the
// others are in the first (as /usr/local/share is).
constexpr int kSystemEntryCount = 4000;
constexpr std::chrono::seconds kStateTimeLimit{10};

// A private display with the windows of one group of benchmarks.
struct Scene {
    std::string name;
    testing::XServerHarness harness;
    XDisplayProbe probe;
    std::list<testing::XTestClient> clients;
    std::vector<Window> windows;
    std::vector<TargetApp> targets;
    std::unique_ptr<X11Workspace> workspace;
};

std::unique_ptr<Scene>& currentScene() {
    static std::unique_ptr<Scene> scene;
    return scene;
}

// The scene of this name, built on first use after the previous one is ended; none, with the
// benchmark marked as failed, when it cannot be built.
Scene* sceneNamed(benchmark::State& state, const std::string& name,
                  const std::function<void(Scene&)>& build) {
    auto& scene = currentScene();
    if (scene && scene->name == name) {
        return scene.get();
    }
    scene.reset();
    try {
        scene = std::make_unique<Scene>();
        scene->name = name;
        build(*scene);
        scene->workspace = std::make_unique<X11Workspace>();
        return scene.get();
    } catch (const std::exception& error) {
        scene.reset();
        state.SkipWithError(error.what());
        return nullptr;
    }
}

void requireThat(bool condition, const std::string& failure) {
    if (!condition) {
        throw std::runtime_error(failure);
    }
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    requireThat(!out.fail(), "cannot write " + file.string());
}

std::string privateAppClass(int index) {
    const std::string number = std::to_string(index + 1);
    return "PrivateApp" + std::string(number.size() < 2 ? 1 : 0, '0') + number;
}

bool allWindows(const std::vector<Window>& windows, const std::function<bool(Window)>& condition) {
    return testing::waitUntil(
        [&] {
            for (const Window window : windows) {
                if (!condition(window)) {
                    return false;
                }
            }
            return true;
        },
        kStateTimeLimit);
}

bool waitUntilShown(XDisplayProbe& probe, const std::vector<Window>& windows) {
    return allWindows(windows, [&](Window window) {
        return !probe.isIconic(window) && !probe.hasHiddenState(window);
    });
}

// Reads WM_STATE without pausing, dropping each window once it reads Iconic, so that the clock
// stops within a few round trips of the last window being iconified.
bool waitUntilIconified(XDisplayProbe& probe, std::vector<Window> pending,
                        std::chrono::seconds timeLimit = kStateTimeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (!pending.empty()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::erase_if(pending, [&](Window window) { return probe.isIconic(window); });
    }
    return true;
}

// Twenty applications, each a process of its own with `windowsPerApp` windows whose WM_CLASS
// class matches the StartupWMClass of a desktop entry, so that the workspace names them after
// their entries as it does installed applications. Each entry's Icon is `icon`, or the
// application's ID as a theme icon name when it is empty.
void startPrivateApps(Scene& scene, int windowsPerApp, const std::string& icon = "") {
    for (int app = 0; app < kPrivateAppCount; ++app) {
        const std::string className = privateAppClass(app);
        const std::string id = "org.example." + className;
        writeFile(scene.harness.systemApplications() / (id + ".desktop"),
                  "[Desktop Entry]\nType=Application\nName=Private App " + std::to_string(app + 1) +
                      "\nExec=" + className + "\nIcon=" + (icon.empty() ? id : icon) +
                      "\nStartupWMClass=" + className + "\n");
        scene.targets.push_back({id, "Private App " + std::to_string(app + 1)});
        testing::XTestClient& client = scene.clients.emplace_back();
        for (int window = 0; window < windowsPerApp; ++window) {
            scene.windows.push_back(client.map({.name = "window" + std::to_string(window),
                                                .instance = className,
                                                .className = className}));
        }
    }
    const std::size_t expected = scene.windows.size();
    requireThat(testing::waitUntil([&] { return scene.probe.clientList().size() == expected; },
                                   kStateTimeLimit),
                "openbox did not take on every window");
}

// A user has minimized every other private application: ten visible, ten hidden.
void minimizeEveryOtherApp(Scene& scene, int windowsPerApp) {
    std::vector<Window> minimized;
    for (std::size_t i = 0; i < scene.windows.size(); ++i) {
        if ((i / static_cast<std::size_t>(windowsPerApp)) % 2 == 1) {
            scene.probe.iconify(scene.windows[i]);
            minimized.push_back(scene.windows[i]);
        }
    }
    requireThat(
        allWindows(minimized, [&](Window window) { return scene.probe.hasHiddenState(window); }),
        "openbox did not minimize the windows");
}

constexpr int kReportWindowsPerApp = 10;

Scene* reportScene(benchmark::State& state) {
    return sceneNamed(state, "privateApps", [](Scene& built) {
        startPrivateApps(built, kReportWindowsPerApp);
        minimizeEveryOtherApp(built, kReportWindowsPerApp);
    });
}

// PrivateAppsInspector::report with 20 private applications of 10 windows each, 200 windows in
// all, ten applications visible and ten minimized.
void privateAppsReport(benchmark::State& state) {
    Scene* scene = reportScene(state);
    if (scene == nullptr) {
        return;
    }
    const PrivateAppsReport expected{.totalCount = kPrivateAppCount,
                                     .runningCount = kPrivateAppCount,
                                     .visibleCount = kPrivateAppCount / 2,
                                     .hiddenCount = kPrivateAppCount / 2};
    if (PrivateAppsInspector::report(*scene->workspace, scene->targets) != expected) {
        state.SkipWithError("the report does not count the windows on the display");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrivateAppsInspector::report(*scene->workspace, scene->targets));
    }
    state.counters["windows"] = static_cast<double>(scene->windows.size());
}
BENCHMARK(privateAppsReport)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: one listing of the same 200 windows, the least the report needs to read.
void baselineOneListing(benchmark::State& state) {
    Scene* scene = reportScene(state);
    if (scene == nullptr) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene->workspace->runningApplications());
    }
}
BENCHMARK(baselineOneListing)->UseRealTime()->Unit(benchmark::kMillisecond);

// One tick of the share monitor over the same 200 windows: the listing, the intersection with
// the default triggers and the private applications as triggers, and PipeWire's screen-cast
// query (no daemon runs here, so it answers from the watcher's state as it always does).
void shareMonitorTick(benchmark::State& state) {
    Scene* scene = reportScene(state);
    if (scene == nullptr) {
        return;
    }
    testing::RecordingSystemLog log;
    PipeWireScreenCastWatcher query(log);
    ScreenWatcher watcher(&query);
    testing::VirtualClock clock;
    testing::VirtualMainQueue mainQueue(clock);
    ShareMonitor monitor(*scene->workspace, mainQueue, watcher);
    const std::vector<std::string>& defaults = Preferences::defaultTriggerBundleIDs();
    monitor.triggerBundleIDs = {defaults.begin(), defaults.end()};
    for (const TargetApp& target : scene->targets) {
        monitor.triggerBundleIDs.insert(target.bundleID);
    }
    int reports = 0;
    monitor.onConfidenceChanged = [&](DetectionConfidence) { ++reports; };
    monitor.start();
    for (auto _ : state) {
        mainQueue.advance(ShareMonitor::interval);
    }
    if (reports != 1) {
        state.SkipWithError("the monitor did not see the trigger applications once");
    }
}
BENCHMARK(shareMonitorTick)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr const char* kNameWords[] = {"alpha", "Beta",     "gamma",  "Delta", "écran",  "Éditeur",
                                      "zulu",  "Ångström", "kilo",   "Lima",  "mike",   "Notes",
                                      "oscar", "Papa",     "quebec", "Radio", "sierra", "Tango"};
constexpr std::size_t kNameWordCount = std::size(kNameWords);

std::string installedEntry(int index) {
    const auto i = static_cast<std::size_t>(index);
    const std::string name = std::string(kNameWords[(i * 7) % kNameWordCount]) + " " +
                             kNameWords[(i * 13 + 5) % kNameWordCount] + " " +
                             std::to_string(index);
    const std::string command = "app-" + std::to_string(index);
    std::string text = "[Desktop Entry]\nType=Application\nName=" + name + "\nName[de]=" + name +
                       " (de)\nName[fr]=" + name + " (fr)\nGenericName=Application\nComment=" +
                       "An application installed for the benchmark\nExec=" + command +
                       " %U\nIcon=" + command + "\nTerminal=false\nCategories=Utility;\n";
    if (index % 10 == 9) {
        text += "NoDisplay=true\n";
    }
    return text;
}

// 5,000 desktop entries with distinct IDs, 1,000 in the first XDG_DATA_DIRS folder and 4,000 in
// the second, one in ten of them NoDisplay, so that 4,500 are listed.
void writeInstalledEntries(Scene& scene) {
    for (int index = 0; index < kInstalledEntryCount; ++index) {
        const auto folder = index < kSystemEntryCount ? scene.harness.systemApplications()
                                                      : scene.harness.localApplications();
        writeFile(folder / ("app-" + std::to_string(index) + ".desktop"), installedEntry(index));
    }
}

constexpr auto kInstalledScene = "installedApps";

// The installed applications as the application list first shows them, with nothing read
// yet: the catalog of desktop entries is made (which starts reading every file), the shown
// applications are listed from it, and AppCatalog names and sorts them afresh. Ending the
// catalog is not timed.
void installedAppsFirstScan(benchmark::State& state) {
    if (sceneNamed(state, kInstalledScene, writeInstalledEntries) == nullptr) {
        return;
    }
    std::optional<InstalledApplicationCatalog> catalog;
    std::size_t listed = 0;
    for (auto _ : state) {
        catalog.emplace();
        listed = AppCatalog::catalogOf(catalog->applications()).size();
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.SetItemsProcessed(state.iterations() * kInstalledEntryCount);
}
BENCHMARK(installedAppsFirstScan)->UseRealTime()->Unit(benchmark::kMillisecond);

// AppCatalog::installedApps again with no entry changed since the last listing: the watched
// folders report no change, so nothing is read, named or sorted again.
void installedAppsUnchanged(benchmark::State& state) {
    Scene* scene = sceneNamed(state, kInstalledScene, writeInstalledEntries);
    if (scene == nullptr) {
        return;
    }
    AppCatalog::installedApps(*scene->workspace);
    std::size_t listed = 0;
    for (auto _ : state) {
        listed = AppCatalog::installedApps(*scene->workspace).size();
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.SetItemsProcessed(state.iterations() * kInstalledEntryCount);
}
BENCHMARK(installedAppsUnchanged)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: listing the same folders and reading every file into memory, with no parsing and
// no sorting.
void baselineReadEntryFiles(benchmark::State& state) {
    Scene* scene = sceneNamed(state, kInstalledScene, writeInstalledEntries);
    if (scene == nullptr) {
        return;
    }
    const std::vector<std::filesystem::path> folders = {scene->harness.localApplications(),
                                                        scene->harness.systemApplications()};
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& folder : folders) {
            for (const auto& file : std::filesystem::directory_iterator(folder)) {
                std::ifstream in(file.path(), std::ios::binary);
                bytes += std::string(std::istreambuf_iterator<char>(in), {}).size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kInstalledEntryCount);
}
BENCHMARK(baselineReadEntryFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int kHideWindowsPerApp = 3;
constexpr int kReadinessOtherEntryCount = 200;
constexpr int kPanelIconSide = 44;

// The schema of MATE's desktop-icon key, with its default, compiled into the scene's folder.
constexpr const char* kMateBackgroundSchema = R"(<schemalist>
  <schema id="org.mate.background" path="/org/mate/desktop/background/">
    <key name="show-desktop-icons" type="b"><default>true</default></key>
  </schema>
</schemalist>
)";
constexpr const char* kGsettings = "/usr/bin/gsettings";
constexpr const char* kCompileSchemas = "/usr/bin/glib-compile-schemas";

std::filesystem::path readinessSchemas(const Scene& scene) {
    return scene.harness.folder() / "schemas";
}

// Twenty private applications of three windows each whose entries name an icon file, among
// 220 desktop entries, and MATE's desktop-icon schema for gsettings.
void buildReadinessScene(Scene& scene) {
    const auto iconFile = scene.harness.folder() / "private-app.svg";
    writeFile(iconFile, R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">)"
                        R"(<rect width="48" height="48" rx="8" fill="#3478f6"/></svg>)");
    startPrivateApps(scene, kHideWindowsPerApp, iconFile.string());
    for (int index = 0; index < kReadinessOtherEntryCount; ++index) {
        writeFile(
            scene.harness.systemApplications() / ("app-" + std::to_string(index) + ".desktop"),
            installedEntry(index));
    }
    const auto schemas = readinessSchemas(scene);
    std::filesystem::create_directories(schemas);
    writeFile(schemas / "org.mate.background.gschema.xml", kMateBackgroundSchema);
    PosixProcessRunner runner;
    requireThat(runner.run(kCompileSchemas, {schemas.string()}).exitStatus == 0,
                "glib-compile-schemas failed");
}

Scene* readinessScene(benchmark::State& state) {
    if (::access(kGsettings, X_OK) != 0 || ::access(kCompileSchemas, X_OK) != 0) {
        state.SkipWithError("needs gsettings and glib-compile-schemas (libglib2.0-bin)");
        return nullptr;
    }
    return sceneNamed(state, "readiness", buildReadinessScene);
}

// gsettings keeps its values in a key file of the scene's configuration folder and reads the
// schema compiled for the scene, without a session bus.
struct GsettingsOfScene {
    explicit GsettingsOfScene(const Scene& scene)
        : schemas("GSETTINGS_SCHEMA_DIR", readinessSchemas(scene).string()) {}

    testing::ScopedEnvironment backend{"GSETTINGS_BACKEND", "keyfile"};
    testing::ScopedEnvironment noBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    testing::ScopedEnvironment schemas;
};

// One refresh of the readiness state as the panel makes it on MATE: the private applications'
// report over the 60 windows, the desktop check (its folder and one gsettings query for the
// icons' setting) and then, as the panel's rows ask for them, each private application's icon
// from its desktop entry, drawn at the size the rows show it.
void readinessRefresh(benchmark::State& state) {
    Scene* scene = readinessScene(state);
    if (scene == nullptr) {
        return;
    }
    const GsettingsOfScene gsettings(*scene);
    testing::InMemoryDefaultsDatabase defaults;
    PreferencesStore store(defaults);
    Preferences preferences;
    preferences.targetApps = scene->targets;
    store.save(preferences);
    PosixProcessRunner runner;
    testing::InMemoryDefaultsDatabase desktopState;
    const auto desktopFolder = scene->harness.folder() / "home" / "Desktop";
    std::filesystem::create_directories(desktopFolder);
    ReadinessCoordinator coordinator(
        store, *scene->workspace,
        DesktopContext{runner, DesktopEnvironment::mate, desktopState, desktopFolder});
    if (PrivateAppsInspector::report(*scene->workspace, scene->targets).visibleCount !=
        kPrivateAppCount) {
        state.SkipWithError("the report does not see every private application");
        return;
    }
    int icons = 0;
    for (auto _ : state) {
        coordinator.refresh();
        icons = 0;
        for (const TargetApp& target : scene->targets) {
            if (const auto icon = AppCatalog::icon(*scene->workspace, target.bundleID)) {
                benchmark::DoNotOptimize(icon->pixmap(kPanelIconSide, kPanelIconSide));
                ++icons;
            }
        }
    }
    if (icons != kPrivateAppCount) {
        state.SkipWithError("not every private application's icon was found");
    }
    state.counters["icons"] = icons;
}
BENCHMARK(readinessRefresh)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: one spawn of the desktop query the refresh makes, gsettings reading MATE's
// show-desktop-icons.
void baselineDesktopQuery(benchmark::State& state) {
    Scene* scene = readinessScene(state);
    if (scene == nullptr) {
        return;
    }
    const GsettingsOfScene gsettings(*scene);
    PosixProcessRunner runner;
    for (auto _ : state) {
        const ProcessResult result =
            runner.run(kGsettings, {"get", "org.mate.background", "show-desktop-icons"});
        if (result.exitStatus != 0) {
            state.SkipWithError("gsettings failed");
            break;
        }
    }
}
BENCHMARK(baselineDesktopQuery)->UseRealTime()->Unit(benchmark::kMillisecond);
constexpr int kHideIterations = 20;
// Each xdotool search walks the whole window tree, over 5,000 windows here since openbox
// decorates every frame with some 80 windows of its own, and asks each for its class: a run of
// the script takes seconds.
constexpr int kScriptIterations = 3;
constexpr std::chrono::seconds kScriptTimeLimit{120};

Scene* hideScene(benchmark::State& state) {
    return sceneNamed(state, "hide",
                      [](Scene& built) { startPrivateApps(built, kHideWindowsPerApp); });
}

// What Fix Everything runs on: the scene's private applications in the preferences, a desktop
// without a desktop-icon setting and commands going to a recording runner, so that only the
// hiding of windows is measured.
class FixEverythingSetting {
  public:
    // The scene's private applications, then `idlePrivateApps` more that do not run.
    explicit FixEverythingSetting(Scene& scene, int idlePrivateApps = 0)
        : hiding_(*scene.workspace),
          engine_(hiding_),
          store_(defaults_),
          context_{runner_, DesktopEnvironment::other, desktopState_,
                   scene.harness.folder() / "home" / "Desktop"} {
        Preferences preferences;
        preferences.targetApps = scene.targets;
        for (int app = 0; app < idlePrivateApps; ++app) {
            preferences.targetApps.push_back(
                {"org.example.Idle" + std::to_string(app), "Idle App " + std::to_string(app)});
        }
        store_.save(preferences);
    }
    FixEverythingSetting(const FixEverythingSetting&) = delete;
    FixEverythingSetting& operator=(const FixEverythingSetting&) = delete;
    ~FixEverythingSetting() { engine_.deactivate(); }

    void run() { FixEverything::run(engine_, store_, context_); }
    void restore() { engine_.deactivate(); }
    bool ranCommands() const { return !runner_.calls().empty(); }

  private:
    SystemAppHiding hiding_;
    HideEngine engine_;
    testing::InMemoryDefaultsDatabase defaults_;
    PreferencesStore store_;
    testing::RecordingProcessRunner runner_;
    testing::InMemoryDefaultsDatabase desktopState_;
    DesktopContext context_;
};

// Fix Everything over the scene with `idlePrivateApps` more private applications that do not
// run: timed from the call until it returns, when every request has been written to the X
// server, and, `untilIconified`, on until every window reads Iconic. Restoring the windows in
// between, and otherwise the wait for Iconic that checks the requests, are not timed.
void timeFixEverything(benchmark::State& state, int idlePrivateApps, bool untilIconified) {
    Scene* scene = hideScene(state);
    if (scene == nullptr) {
        return;
    }
    FixEverythingSetting setting(*scene, idlePrivateApps);
    for (auto _ : state) {
        state.PauseTiming();
        setting.restore();
        if (!waitUntilShown(scene->probe, scene->windows)) {
            state.SkipWithError("Restore did not show every window");
            break;
        }
        state.ResumeTiming();
        setting.run();
        if (!untilIconified) {
            state.PauseTiming();
        }
        if (!waitUntilIconified(scene->probe, scene->windows)) {
            state.SkipWithError("Fix Everything did not iconify every window");
            break;
        }
        if (!untilIconified) {
            state.ResumeTiming();
        }
    }
    if (setting.ranCommands()) {
        state.SkipWithError("Fix Everything ran desktop commands");
    }
    state.counters["windows"] = static_cast<double>(scene->windows.size());
}

// Fix Everything over 20 visible private applications of 3 windows each, through HideEngine,
// SystemAppHiding and X11Workspace. Timed from the call until every one of the 60 windows reads
// Iconic in WM_STATE; restoring them in between is not timed.
void fixEverythingHides(benchmark::State& state) {
    timeFixEverything(state, 0, true);
}
BENCHMARK(fixEverythingHides)
    ->Iterations(kHideIterations)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same Fix Everything, timed from the call, as the button's click makes it, until it
// returns: by then every request has been written to the X server, which minimizes the windows
// afterwards without this process. Waiting for the 60 windows to read Iconic, which checks that
// the requests were the right ones, and restoring them are not timed.
void fixEverythingSendsRequests(benchmark::State& state) {
    timeFixEverything(state, 0, false);
}
BENCHMARK(fixEverythingSendsRequests)
    ->Iterations(kHideIterations)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same 20 running private applications among 3,000 private applications: the other 2,980
// do not run, as in a long list kept for later.
void fixEverythingAmong3000SendsRequests(benchmark::State& state) {
    timeFixEverything(state, kPrivateAppsAtScale - kPrivateAppCount, false);
}
BENCHMARK(fixEverythingAmong3000SendsRequests)
    ->Iterations(kHideIterations)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// One xdotool call per application, as a user would write the script. Without "%@" xdotool
// minimizes only the first window it finds.
std::filesystem::path writeMinimizeScript(const Scene& scene) {
    std::string script = "#!/bin/sh\n";
    for (int app = 0; app < kPrivateAppCount; ++app) {
        script += "xdotool search --class " + privateAppClass(app) + " windowminimize %@\n";
    }
    const auto file = scene.harness.folder() / "minimize-private-apps.sh";
    writeFile(file, script);
    return file;
}

void showAll(Scene& scene) {
    for (const Window window : scene.windows) {
        scene.probe.activate(window);
    }
}

// Baseline: a shell script minimizing the same 60 windows with xdotool. Timed the same way,
// from starting the script until every window reads Iconic; making them visible again and
// waiting for the script to end are not timed.
void xdotoolScriptMinimizes(benchmark::State& state) {
    if (!testing::programInstalled("xdotool")) {
        state.SkipWithError("xdotool is not installed");
        return;
    }
    Scene* scene = hideScene(state);
    if (scene == nullptr) {
        return;
    }
    const auto scriptFile = writeMinimizeScript(*scene);
    testing::ChildProcess::Options options;
    options.log = scene->harness.folder() / "xdotool.log";
    std::optional<testing::ChildProcess> script;
    for (auto _ : state) {
        state.PauseTiming();
        if (script && !testing::waitUntil([&] { return script->hasExited(); }, kScriptTimeLimit)) {
            state.SkipWithError("the xdotool script did not end");
            break;
        }
        showAll(*scene);
        if (!waitUntilShown(scene->probe, scene->windows)) {
            state.SkipWithError("activating did not show every window");
            break;
        }
        state.ResumeTiming();
        script.emplace(std::vector<std::string>{"/bin/sh", scriptFile.string()}, options);
        if (!waitUntilIconified(scene->probe, scene->windows, kScriptTimeLimit)) {
            state.SkipWithError("the xdotool script did not iconify every window");
            break;
        }
    }
    if (script) {
        testing::waitUntil([&] { return script->hasExited(); }, kScriptTimeLimit);
    }
    script.reset();
    showAll(*scene);
    state.counters["windows"] = static_cast<double>(scene->windows.size());
}
BENCHMARK(xdotoolScriptMinimizes)
    ->Iterations(kScriptIterations)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (const auto missing = velvane::testing::XServerHarness::missingProgram()) {
        std::fprintf(stderr, "%s is not installed; these benchmarks need Xvfb, xauth and openbox\n",
                     missing->c_str());
        return 1;
    }
    // Names are read and sorted as for an English-speaking user whatever the shell's locale, so
    // that runs on different machines compare.
    const velvane::testing::ScopedEnvironment allCategories("LC_ALL", std::nullopt);
    const velvane::testing::ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
    const velvane::testing::ScopedEnvironment language("LANG", "en_US.UTF-8");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Icons are drawn as the panel draws them, which needs a GUI application but no screen.
    const velvane::testing::ScopedEnvironment platform("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    currentScene().reset();
    benchmark::Shutdown();
    return 0;
}
