// Privacy mode's hiding on real headless compositors, each through its own door: sway over its
// IPC socket, GNOME Shell through Velvane's extension and KWin through Velvane's script. Five
// visible private windows of two applications (xterm through XWayland, matched by their desktop
// entries' StartupWMClass) are hidden by the hide engine over SystemAppHiding and the compositor
// workspace, the way Fix Everything hides them. Every compositor is timed two ways in the same
// run, on the same windows: with the workspace's requests for all windows at once, as privacy
// mode sends them, and with one request per window, as it sent them before.
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "Velvane/privacy/SystemAppHiding.h"
#include "core/HideEngine.h"
#include "platform/linux/wayland/CompositorWorkspace.h"
#include "platform/linux/wayland/gnome/GnomeShellWindows.h"
#include "platform/linux/wayland/kwin/KWinWindows.h"
#include "platform/linux/wayland/sway/SwayWindows.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/fakes/RecordingSystemLog.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/GnomeShellHarness.h"
#include "tests/support/harness/KWinHarness.h"
#include "tests/support/harness/SwayHarness.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane {
namespace {

using Windows = std::vector<std::uint64_t>;

constexpr int kIterations = 20;
constexpr std::chrono::seconds kSettleLimit{20};

// Two private applications, of three windows and two.
const std::vector<std::pair<std::string, int>> kPrivateApps{{"VelBenchMail", 3},
                                                            {"VelBenchDiary", 2}};

std::string desktopEntry(const std::string& className) {
    return "Name=" + className + "\nExec=xterm\nStartupWMClass=" + className + "\n";
}

void writeEntry(const std::filesystem::path& folder, const std::string& className) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (className + ".desktop")) << "[Desktop Entry]\nType=Application\n"
                                                     << desktopEntry(className);
}

void writeEntries(const std::filesystem::path& folder) {
    for (const auto& [className, count] : kPrivateApps) {
        writeEntry(folder, className);
    }
}

// Every private window, each an xterm of its application's class, started by `launch`.
void launchPrivateWindows(const std::function<void(std::vector<std::string>)>& launch) {
    for (const auto& [className, count] : kPrivateApps) {
        for (int window = 0; window < count; ++window) {
            launch({*testing::findProgram("xterm"), "-class", className});
        }
    }
}

// KWin gives XWayland classes lower-cased.
bool isPrivate(const CompositorWindow& window) {
    if (!window.hints.windowClass) {
        return false;
    }
    std::string lowered = window.hints.windowClass->className;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(kPrivateApps.begin(), kPrivateApps.end(), [&](const auto& app) {
        std::string name = app.first;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name == lowered;
    });
}

constexpr std::size_t kPrivateWindowCount = 5;

// The compositor's door with its minimizeAll taken apart into one request per window.
class OneRequestPerWindow : public CompositorWindows {
  public:
    explicit OneRequestPerWindow(CompositorWindows& door) : door_(door) {}

    bool available() override { return door_.available(); }
    std::vector<CompositorWindow> windows() override { return door_.windows(); }
    std::optional<std::uint64_t> activeWindow() override { return door_.activeWindow(); }
    void minimize(std::uint64_t window) override { door_.minimize(window); }
    void minimizeAll(const Windows& windows) override {
        for (std::uint64_t window : windows) {
            door_.minimize(window);
        }
    }
    void unminimize(std::uint64_t window) override { door_.unminimize(window); }
    void activate(std::uint64_t window) override { door_.activate(window); }
    void setChangeHandler(ChangeHandler handler) override {
        door_.setChangeHandler(std::move(handler));
    }
    std::string displayName() override { return door_.displayName(); }
    std::string instanceName() override { return door_.instanceName(); }

  private:
    CompositorWindows& door_;
};

// One compositor with the private windows open, and its door.
class Compositor {
  public:
    virtual ~Compositor() = default;
    virtual CompositorWindows& door() = 0;

    // Waits, handling the door's events, until the condition holds; false after the limit.
    bool settle(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // The private windows as the door lists them, once all are there.
    bool waitForWindows(std::size_t count) {
        return settle([&] { return privateWindows().size() == count; });
    }

    Windows privateWindows() {
        Windows found;
        for (const CompositorWindow& window : door().windows()) {
            if (isPrivate(window)) {
                found.push_back(window.id);
            }
        }
        return found;
    }

    // Whether every private window is minimized, or every one shown, as the compositor reports.
    bool allMinimized(bool wanted) {
        const auto windows = door().windows();
        return std::count_if(windows.begin(), windows.end(), [&](const CompositorWindow& w) {
                   return isPrivate(w) && w.minimized == wanted;
               }) == static_cast<std::ptrdiff_t>(kPrivateWindowCount);
    }
};

class SwayCompositor : public Compositor {
  public:
    SwayCompositor() {
        writeEntries(harness_.systemApplications());
        door_ = std::make_unique<SwayWindows>(harness_.socketPath().string(),
                                              harness_.waylandDisplay(), log_);
        launchPrivateWindows([this](std::vector<std::string> arguments) {
            clients_.emplace_back(std::move(arguments), testing::ChildProcess::Options{});
        });
    }
    ~SwayCompositor() override {
        door_.reset();
        clients_.clear();
    }
    CompositorWindows& door() override { return *door_; }

  private:
    testing::SwayHarness harness_;
    testing::RecordingSystemLog log_;
    std::unique_ptr<SwayWindows> door_;
    std::list<testing::ChildProcess> clients_;
};

class GnomeShellCompositor : public Compositor {
  public:
    GnomeShellCompositor() : shell_(options()) {
        door_ = std::make_unique<GnomeShellWindows>(shell_.bus(), log_);
        launchPrivateWindows(
            [this](std::vector<std::string> arguments) { shell_.launch(arguments); });
    }
    ~GnomeShellCompositor() override { door_.reset(); }
    CompositorWindows& door() override { return *door_; }

  private:
    static testing::GnomeShellHarness::Options options() {
        testing::GnomeShellHarness::Options options{.extension = VELVANE_GNOME_EXTENSION_DIR};
        for (const auto& [className, count] : kPrivateApps) {
            options.desktopEntries[className] = desktopEntry(className);
        }
        return options;
    }

    testing::GnomeShellHarness shell_;
    testing::RecordingSystemLog log_;
    std::unique_ptr<GnomeShellWindows> door_;
};

class KWinCompositor : public Compositor {
  public:
    static constexpr const char* kConnection = "velvane-bench-application";

    KWinCompositor() : dataDirs_("XDG_DATA_DIRS", emptyData_.path().string()) {
        writeEntries(kwin_.userApplications());
        bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(kwin_.bus().address()), QLatin1String(kConnection)));
        bus_->interface()->registerService(QLatin1String(KWinWindows::serviceName));
        door_ = std::make_unique<KWinWindows>(*bus_, VELVANE_KWIN_SCRIPT, "wayland-bench", log_);
        launchPrivateWindows([this](std::vector<std::string> arguments) {
            clients_.emplace_back(std::move(arguments), testing::ChildProcess::Options{});
        });
    }
    ~KWinCompositor() override {
        door_.reset();
        clients_.clear();
        bus_.reset();
        QDBusConnection::disconnectFromBus(QLatin1String(kConnection));
    }
    CompositorWindows& door() override { return *door_; }

  private:
    testing::KWinHarness kwin_;
    testing::TemporaryDirectory emptyData_;
    testing::ScopedEnvironment dataDirs_;
    testing::RecordingSystemLog log_;
    std::unique_ptr<QDBusConnection> bus_;
    std::unique_ptr<KWinWindows> door_;
    std::list<testing::ChildProcess> clients_;
};

enum class Kind { sway, gnomeShell, kwin };

// One compositor at a time, kept for its group of benchmarks: each sets the session's
// environment while it lives.
std::unique_ptr<Compositor>& current() {
    static std::unique_ptr<Compositor> compositor;
    return compositor;
}

Compositor* compositorFor(Kind kind, benchmark::State& state) {
    static std::optional<Kind> running;
    if (running != kind) {
        current().reset();
        running = kind;
        try {
            switch (kind) {
                case Kind::sway:
                    current() = std::make_unique<SwayCompositor>();
                    break;
                case Kind::gnomeShell:
                    current() = std::make_unique<GnomeShellCompositor>();
                    break;
                case Kind::kwin:
                    current() = std::make_unique<KWinCompositor>();
                    break;
            }
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return nullptr;
        }
        if (!current()->waitForWindows(kPrivateWindowCount)) {
            state.SkipWithError("the private windows did not all open");
            current().reset();
            return nullptr;
        }
    }
    return current().get();
}

enum class Requests { atOnce, oneByOne };
enum class Until { sent, hidden };

// Timed from the call that hides the private applications, as Fix Everything makes it, until
// it returns with every request sent (`Until::sent`) or until the compositor reports every window
// minimized (`Until::hidden`). Restoring the windows in between is not timed.
void timeHiding(benchmark::State& state, Kind kind, Requests requests, Until until) {
    Compositor* compositor = compositorFor(kind, state);
    if (compositor == nullptr) {
        return;
    }
    OneRequestPerWindow oneByOne(compositor->door());
    CompositorWindows& door = requests == Requests::oneByOne
                                  ? static_cast<CompositorWindows&>(oneByOne)
                                  : compositor->door();
    CompositorWorkspace workspace(door, ::getpid(), nullptr);
    SystemAppHiding hiding(workspace);
    HideEngine engine(hiding);
    std::vector<std::string> targets;
    for (const auto& [className, count] : kPrivateApps) {
        targets.push_back(className);
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine.deactivate();
        if (!compositor->settle([&] { return compositor->allMinimized(false); })) {
            state.SkipWithError("Restore did not show every window");
            break;
        }
        state.ResumeTiming();
        engine.activate(targets);
        if (until == Until::sent) {
            state.PauseTiming();
        }
        if (!compositor->settle([&] { return compositor->allMinimized(true); })) {
            state.SkipWithError("privacy mode did not minimize every window");
            break;
        }
        if (until == Until::sent) {
            state.ResumeTiming();
        }
    }
    engine.deactivate();
    compositor->settle([&] { return compositor->allMinimized(false); });
}

// Each compositor's four figures one after the other, so that it starts once.
void registerBenchmarks() {
    const std::vector<std::pair<std::string, Kind>> compositors{
        {"sway", Kind::sway}, {"gnomeShell", Kind::gnomeShell}, {"kwin", Kind::kwin}};
    const std::vector<std::pair<std::string, Until>> ends{{"SendsRequests", Until::sent},
                                                          {"Hides", Until::hidden}};
    const std::vector<std::pair<std::string, Requests>> ways{{"AtOnce", Requests::atOnce},
                                                             {"OneByOne", Requests::oneByOne}};
    for (const auto& [compositor, kind] : compositors) {
        for (const auto& [end, until] : ends) {
            for (const auto& [way, requests] : ways) {
                benchmark::RegisterBenchmark((compositor + end + way).c_str(),
                                             [kind, requests, until](benchmark::State& state) {
                                                 timeHiding(state, kind, requests, until);
                                             })
                    ->Iterations(kIterations)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

}  // namespace
}  // namespace velvane

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!velvane::testing::findProgram("xterm")) {
        std::fprintf(stderr, "xterm is not installed; these benchmarks open xterm windows\n");
        return 1;
    }
    QCoreApplication application(argc, argv);
    velvane::registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    velvane::current().reset();
    benchmark::Shutdown();
    return 0;
}
