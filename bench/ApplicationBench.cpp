// Velvane beside the least a Qt Quick tray program does (velvane-bench-minimal-tray), on one
// private desktop session: Xvfb managed by openbox, a session bus and trayer as the tray, in
// private HOME and XDG_* folders, with no camera and no sound server. For each program:
//
// - startUntilIconDocked: from starting the program (just before fork) until its icon window
//   has been taken into trayer's window and is viewable, seen through the ReparentNotify on
//   the root and the window's map state, polled at most 1 ms apart. Each iteration is a new
//   process. "firstStart" is the very first start on the session, with empty caches; its
//   counters give the first opening of the popover after it, which fills the shader caches.
// - popoverFirstFrame: from the X server's report of the synthetic press (XInput raw event of
//   xdotool's XTest click on the icon) until the popover window is viewable and less than half
//   of its pixels are still the root's colour, in more than one colour (read back with
//   GetImage, at most 1 ms apart). "firstOpen" is the first opening after a start (a new
//   process each iteration); "reopen" opens the popover again in one process. Escape closes
//   it between iterations, and the program is left to settle (at most one clock tick of
//   processor time in half a second) before each timed click.
// - idleWithPopoverClosed: one run; after the start settles the popover is opened and closed
//   once, then the program is left alone for 60 seconds: processor time (utime + stime) as a
//   share of one core, and resident memory (VmRSS) right after the start, at the end and at
//   its peak. The processor time of the start and of the one opening are counted as well.
//
// Velvane runs with its camera preview and microphone check turned off in its preferences, so
// that opening the popover starts neither, and with onboarding done and automatic detection
// off. "velvaneDeviceChecks" is Velvane with both checks on, as they are by default: opening
// the popover then looks for a camera and a microphone, and finds none. "velvaneHungSoundServer"
// is the same with a sound server that takes connections and never answers, as a stopped one.
//
// "velvanePrivate5" and "velvanePrivate3000" measure the panel's scale: 5 private applications
// among 5 installed desktop entries, against 3,000 private applications among 5,000 installed
// ones (none of them running). Every entry names one icon file, so that the rows on screen
// draw real icons. The other programs run with no desktop entry installed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "bench/HungSoundServer.h"
#include "bench/ProcessUsage.h"
#include "bench/ResidentMapping.h"
#include "bench/TrayBenchScene.h"
#include "bench/TrayProgram.h"
#include "bench/TrayProgramRun.h"
#include "core/PreferencesStore.h"
#include "platform/linux/xdg/XdgDefaultsDatabase.h"

namespace {

using namespace velvane;
using namespace velvane::bench;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kStartTimeLimit{30};
constexpr std::chrono::seconds kSettleTimeLimit{15};
constexpr std::chrono::seconds kOpenTimeLimit{30};
constexpr std::chrono::seconds kCloseTimeLimit{5};
constexpr std::chrono::seconds kIdleSpan{60};
constexpr std::chrono::seconds kSampleInterval{1};
constexpr int kStartIterations = 5;
constexpr int kFirstOpenIterations = 3;
constexpr int kReopenIterations = 10;
constexpr std::size_t kLargestMappings = 12;
constexpr double kKiBPerMiB = 1024;

std::unique_ptr<TrayBenchScene>& scene() {
    static std::unique_ptr<TrayBenchScene> current;
    return current;
}

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void fail(benchmark::State& state, const TrayProgram& program, const std::string& what) {
    // The benchmark library may keep the pointer it is given.
    static std::deque<std::string> messages;
    state.SkipWithError(messages.emplace_back(program.name + ": " + what).c_str());
}

// A new run of the program; none, with the benchmark marked as failed, when it cannot start.
std::unique_ptr<TrayProgramRun> startRun(benchmark::State& state, const TrayProgram& program) {
    try {
        return std::make_unique<TrayProgramRun>(*scene(), program);
    } catch (const std::exception& error) {
        fail(state, program, error.what());
        return nullptr;
    }
}

// The time from the start until the icon was docked; none, with the benchmark marked as
// failed, when it did not get there.
std::optional<Clock::duration> docked(benchmark::State& state, const TrayProgram& program,
                                      TrayProgramRun& run) {
    const auto untilDocked = run.waitUntilDocked(kStartTimeLimit);
    if (!untilDocked) {
        fail(state, program, "the icon did not reach the tray");
    }
    return untilDocked;
}

// Whether the program's start-up is over; marks the benchmark as failed when it is not.
bool settled(benchmark::State& state, const TrayProgram& program, TrayProgramRun& run) {
    if (!run.settle(kSettleTimeLimit)) {
        fail(state, program, "still busy after its start");
        return false;
    }
    return true;
}

// A new run of the program with its icon in the tray and its start-up over; none, with the
// benchmark marked as failed, when it does not get there.
std::unique_ptr<TrayProgramRun> readyRun(benchmark::State& state, const TrayProgram& program) {
    auto run = startRun(state, program);
    if (!run || !docked(state, program, *run) || !settled(state, program, *run)) {
        return nullptr;
    }
    return run;
}

// Opens and closes the popover; the time until its first frame, none (with the benchmark
// marked as failed) when it does not open or close.
std::optional<TrayProgramRun::Opening> openAndClose(benchmark::State& state,
                                                    const TrayProgram& program,
                                                    TrayProgramRun& run) {
    const auto opening = run.openPopover(kOpenTimeLimit);
    if (!opening) {
        fail(state, program, "the popover did not show a frame");
        return std::nullopt;
    }
    if (!run.closePopover(kCloseTimeLimit)) {
        fail(state, program, "Escape did not close the popover");
        return std::nullopt;
    }
    return opening;
}

// A new run of the program, timed from its start until its icon was docked; none, with the
// benchmark marked as failed, when it did not get there.
std::unique_ptr<TrayProgramRun> timedStart(benchmark::State& state, const TrayProgram& program) {
    auto run = startRun(state, program);
    const auto untilDocked = run ? docked(state, program, *run) : std::nullopt;
    if (!untilDocked) {
        return nullptr;
    }
    state.SetIterationTime(seconds(*untilDocked));
    return run;
}

void startUntilIconDocked(benchmark::State& state, const TrayProgram& program) {
    for (auto _ : state) {
        const auto run = timedStart(state, program);
        if (!run) {
            break;
        }
    }
}

// The very first start on the session, with empty caches (the GStreamer registry, the QML and
// shader caches), and the first opening of the popover after it, which fills the shader
// caches that every later run finds.
void firstStart(benchmark::State& state, const TrayProgram& program) {
    for (auto _ : state) {
        const auto run = timedStart(state, program);
        if (!run) {
            break;
        }
        if (!settled(state, program, *run)) {
            break;
        }
        const auto opening = openAndClose(state, program, *run);
        if (!opening) {
            break;
        }
        state.counters["popover_mapped_ms"] = milliseconds(opening->untilMapped);
        state.counters["popover_frame_ms"] = milliseconds(opening->untilDrawn);
    }
}

void popoverFirstFrame(benchmark::State& state, const TrayProgram& program, bool newProcess) {
    std::unique_ptr<TrayProgramRun> run;
    if (!newProcess) {
        run = readyRun(state, program);
        if (!run || !openAndClose(state, program, *run)) {
            return;
        }
    }
    double untilMapped = 0;
    for (auto _ : state) {
        if (newProcess) {
            run.reset();
            run = readyRun(state, program);
        } else if (!run->settle(kSettleTimeLimit)) {
            fail(state, program, "still busy after closing the popover");
            run.reset();
        }
        if (!run) {
            break;
        }
        const auto opening = openAndClose(state, program, *run);
        if (!opening) {
            break;
        }
        untilMapped += milliseconds(opening->untilMapped);
        state.SetIterationTime(seconds(opening->untilDrawn));
    }
    state.counters["mapped_ms"] =
        benchmark::Counter(untilMapped, benchmark::Counter::kAvgIterations);
}

void printLargestMappings(const TrayProgram& program, pid_t pid) {
    std::fprintf(stderr, "Largest resident mappings of %s after %lld s idle:\n",
                 program.name.c_str(), static_cast<long long>(kIdleSpan.count()));
    for (const ResidentMapping& mapping : ResidentMapping::largest(pid, kLargestMappings)) {
        std::fprintf(stderr, "  %8.1f MiB  %s\n",
                     static_cast<double>(mapping.residentKiB) / kKiBPerMiB, mapping.name.c_str());
    }
}

void idleWithPopoverClosed(benchmark::State& state, const TrayProgram& program) {
    for (auto _ : state) {
        auto run = readyRun(state, program);
        if (!run) {
            break;
        }
        const auto started = ProcessUsage::of(run->pid());
        if (!openAndClose(state, program, *run)) {
            break;
        }
        if (!run->settle(kSettleTimeLimit)) {
            fail(state, program, "still busy after closing the popover");
            break;
        }
        const auto begin = ProcessUsage::of(run->pid());
        const auto beganAt = Clock::now();
        long peakKiB = begin ? begin->residentKiB : 0;
        while (Clock::now() - beganAt < kIdleSpan) {
            std::this_thread::sleep_for(kSampleInterval);
            if (const auto sample = ProcessUsage::of(run->pid())) {
                peakKiB = std::max(peakKiB, sample->residentKiB);
            }
        }
        const auto end = ProcessUsage::of(run->pid());
        const auto span = Clock::now() - beganAt;
        if (!started || !begin || !end) {
            fail(state, program, "ended while idle");
            break;
        }
        state.SetIterationTime(seconds(span));
        state.counters["cpu_percent"] =
            100 * (end->processorSeconds - begin->processorSeconds) / seconds(span);
        state.counters["cpu_start_s"] = started->processorSeconds;
        state.counters["cpu_open_s"] = begin->processorSeconds - started->processorSeconds;
        state.counters["rss_start_MiB"] = static_cast<double>(started->residentKiB) / kKiBPerMiB;
        state.counters["rss_idle_MiB"] = static_cast<double>(end->residentKiB) / kKiBPerMiB;
        state.counters["rss_peak_MiB"] = static_cast<double>(peakKiB) / kKiBPerMiB;
        state.counters["anon_MiB"] = static_cast<double>(end->anonymousKiB) / kKiBPerMiB;
        state.counters["file_MiB"] = static_cast<double>(end->fileKiB) / kKiBPerMiB;
        state.counters["threads"] = static_cast<double>(end->threads);
        printLargestMappings(program, run->pid());
    }
}

std::string installedID(int index) {
    return "org.example.Installed" + std::to_string(index);
}

std::string installedEntry(int index, const std::filesystem::path& icon) {
    const std::string number = std::to_string(index);
    return "[Desktop Entry]\nType=Application\nName=Installed Application " + number +
           "\nName[de]=Installierte Anwendung " + number +
           "\nComment=An application installed for the benchmark\nExec=installed-" + number +
           " %U\nIcon=" + icon.string() + "\nTerminal=false\nCategories=Utility;\n";
}

// The user's applications folder holds exactly `count` desktop entries, rewritten only when it
// held another number, so that a program's runs all find the same folder.
void installDesktopEntries(int count) {
    static int installed = 0;
    if (count == installed) {
        return;
    }
    const auto folder = scene()->userApplications();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto icon = scene()->folder() / "installed-application.svg";
    std::ofstream(icon) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">)"
                        << R"(<rect width="48" height="48" rx="8" fill="#34c759"/></svg>)";
    for (int index = 0; index < count; ++index) {
        std::ofstream(folder / (installedID(index) + ".desktop")) << installedEntry(index, icon);
    }
    installed = count;
}

struct CatalogSize {
    int privateApps = 0;
    int installed = 0;
};

// The camera preview and the microphone check off, or as they are by default (on), so that
// opening the popover starts them; onboarding done; automatic detection off unless asked for;
// the first `catalog.privateApps` of `catalog.installed` desktop entries as private
// applications.
void storeVelvanePreferences(bool deviceChecks, bool detection = false, CatalogSize catalog = {}) {
    installDesktopEntries(catalog.installed);
    XdgDefaultsDatabase defaults = XdgDefaultsDatabase::forCurrentUser();
    PreferencesStore store(defaults);
    Preferences preferences;
    preferences.showCameraPreview = deviceChecks;
    preferences.showMicrophoneCheck = deviceChecks;
    preferences.hasOnboarded = true;
    preferences.autoDetectEnabled = detection;
    for (int index = 0; index < catalog.privateApps; ++index) {
        preferences.targetApps.push_back(
            {installedID(index), "Installed Application " + std::to_string(index)});
    }
    store.save(preferences);
}

// The sound server every program of a run reaches: none, or one that hangs.
void useSoundServer(bool hung) {
    static HungSoundServer hungServer;
    if (hung) {
        ::setenv("PULSE_SERVER", hungServer.address().c_str(), 1);
    } else {
        ::unsetenv("PULSE_SERVER");
    }
}

const TrayProgram kMinimal{"minimal", VELVANE_BENCH_MINIMAL_TRAY, std::nullopt,
                           [] { useSoundServer(false); }};
const TrayProgram kVelvane{"velvane", VELVANE_EXECUTABLE, "app.velvane.Velvane", [] {
                               useSoundServer(false);
                               storeVelvanePreferences(false);
                           }};
const TrayProgram kVelvaneDeviceChecks{"velvaneDeviceChecks", VELVANE_EXECUTABLE,
                                       "app.velvane.Velvane", [] {
                                           useSoundServer(false);
                                           storeVelvanePreferences(true);
                                       }};
const TrayProgram kVelvaneHungSoundServer{"velvaneHungSoundServer", VELVANE_EXECUTABLE,
                                          "app.velvane.Velvane", [] {
                                              useSoundServer(true);
                                              storeVelvanePreferences(true);
                                          }};
// With automatic detection on, as by default: the share monitor ticks every three seconds.
const TrayProgram kVelvaneDetection{"velvaneDetection", VELVANE_EXECUTABLE, "app.velvane.Velvane",
                                    [] {
                                        useSoundServer(false);
                                        storeVelvanePreferences(false, true);
                                    }};
const TrayProgram kVelvanePrivate5{"velvanePrivate5", VELVANE_EXECUTABLE, "app.velvane.Velvane",
                                   [] {
                                       useSoundServer(false);
                                       storeVelvanePreferences(false, false, {5, 5});
                                   }};
const TrayProgram kVelvanePrivate3000{"velvanePrivate3000", VELVANE_EXECUTABLE,
                                      "app.velvane.Velvane", [] {
                                          useSoundServer(false);
                                          storeVelvanePreferences(false, false, {3000, 5000});
                                      }};

template <typename Function, typename... Arguments>
void registerFor(std::initializer_list<const TrayProgram*> programs, const std::string& measure,
                 const std::string& variant, int iterations, benchmark::TimeUnit unit,
                 Function function, Arguments... arguments) {
    for (const TrayProgram* program : programs) {
        const std::string name =
            measure + "/" + program->name + (variant.empty() ? "" : "/" + variant);
        benchmark::RegisterBenchmark(name.c_str(), function, *program, arguments...)
            ->Iterations(iterations)
            ->UseManualTime()
            ->Unit(unit);
    }
}

// Each measure runs for the minimal program first. Velvane's first start therefore finds the
// shaders that both draw with already cached; its own are compiled then.
void registerBenchmarks() {
    using benchmark::kMillisecond;
    registerFor({&kMinimal, &kVelvane}, "startUntilIconDocked", "firstStart", 1, kMillisecond,
                firstStart);
    registerFor({&kMinimal, &kVelvane, &kVelvaneHungSoundServer}, "startUntilIconDocked", "",
                kStartIterations, kMillisecond, startUntilIconDocked);
    registerFor({&kMinimal, &kVelvane, &kVelvaneDeviceChecks, &kVelvaneHungSoundServer},
                "popoverFirstFrame", "firstOpen", kFirstOpenIterations, kMillisecond,
                popoverFirstFrame, true);
    registerFor({&kMinimal, &kVelvane, &kVelvaneDeviceChecks, &kVelvaneHungSoundServer},
                "popoverFirstFrame", "reopen", kReopenIterations, kMillisecond, popoverFirstFrame,
                false);
    registerFor({&kMinimal, &kVelvane, &kVelvaneDetection}, "idleWithPopoverClosed", "", 1,
                benchmark::kSecond, idleWithPopoverClosed);
    registerFor({&kVelvanePrivate5, &kVelvanePrivate3000}, "popoverFirstFrame", "firstOpen",
                kFirstOpenIterations, kMillisecond, popoverFirstFrame, true);
    registerFor({&kVelvanePrivate5, &kVelvanePrivate3000}, "popoverFirstFrame", "reopen",
                kReopenIterations, kMillisecond, popoverFirstFrame, false);
    registerFor({&kVelvanePrivate5, &kVelvanePrivate3000}, "idleWithPopoverClosed", "", 1,
                benchmark::kSecond, idleWithPopoverClosed);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (const auto missing = TrayBenchScene::missingProgram()) {
        std::fprintf(stderr,
                     "%s is not installed; these benchmarks need Xvfb, xauth, openbox, "
                     "dbus-daemon, trayer and xdotool\n",
                     missing->c_str());
        return 1;
    }
    try {
        scene() = std::make_unique<TrayBenchScene>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the desktop session did not come up: %s\n", error.what());
        return 1;
    }
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    scene().reset();
    benchmark::Shutdown();
    return 0;
}
