#include "bench/TrayBenchScene.h"

#include <chrono>
#include <stdexcept>

#include "platform/linux/system/PosixProcessRunner.h"
#include "tests/support/harness/WaitUntil.h"

namespace velvane::bench {

namespace {

constexpr std::chrono::seconds kStartTimeLimit{20};
constexpr const char* kPrograms[] = {"trayer", "xdotool", "dbus-send"};

}  // namespace

std::optional<std::string> TrayBenchScene::missingProgram() {
    if (auto missing = testing::XServerHarness::missingProgram()) {
        return missing;
    }
    if (!testing::SessionBusHarness::available()) {
        return std::string(testing::SessionBusHarness::daemonPath);
    }
    for (const char* program : kPrograms) {
        if (!testing::programInstalled(program)) {
            return std::string(program);
        }
    }
    return std::nullopt;
}

TrayBenchScene::TrayBenchScene() {
    screen_.fillRoot(rootPixel);
    startTray();
}

TrayBenchScene::~TrayBenchScene() {
    trayer_.reset();
}

std::filesystem::path TrayBenchScene::logFile(const std::string& name) const {
    return display_.folder() / (name + ".log");
}

// The tray reserves the top 24 rows, like a desktop's top panel, as in tools/run.
void TrayBenchScene::startTray() {
    trayer_ = std::make_unique<testing::ChildProcess>(
        std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                 "request", "--height", "24", "--SetDockType", "true",
                                 "--SetPartialStrut", "true", "--transparent", "false"},
        testing::ChildProcess::Options{.log = logFile("trayer")});
    const bool up = testing::pollUntil(
        [this] {
            for (const ScreenObserver::Window client : screen_.clientList()) {
                if (screen_.instanceOf(client) == "panel") {
                    tray_ = client;
                    return true;
                }
            }
            return false;
        },
        kStartTimeLimit);
    if (!up) {
        throw std::runtime_error("trayer did not come up");
    }
}

ProcessResult TrayBenchScene::run(const std::string& program,
                                  const std::vector<std::string>& arguments) {
    const auto executable = testing::findProgram(program);
    if (!executable) {
        return {};
    }
    PosixProcessRunner runner;
    return runner.run(*executable, arguments);
}

}  // namespace velvane::bench
