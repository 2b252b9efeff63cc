#include "tests/support/harness/Xdotool.h"

#include <chrono>
#include <sstream>

#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/WaitUntil.h"
#include "tests/support/harness/XDisplayProbe.h"

namespace velvane::testing::xdotool {

namespace {

constexpr std::chrono::seconds kTimeLimit{10};

// Runs xdotool with the arguments and returns what it printed.
std::string run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess process(arguments, ChildProcess::Options{.pipeStandardOutput = true, .log = {}});
    std::string printed;
    while (const auto line = process.readLine(kTimeLimit)) {
        printed += *line + '\n';
    }
    return printed;
}

// The NAME=value lines of a `--shell` answer, as numbers.
std::optional<int> shellValue(const std::string& printed, const std::string& name) {
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + "=", 0) == 0) {
            return std::stoi(line.substr(name.size() + 1));
        }
    }
    return std::nullopt;
}

std::vector<Window> windowsFound(const std::vector<std::string>& search) {
    std::istringstream lines(run(search));
    std::vector<Window> windows;
    for (std::string line; std::getline(lines, line);) {
        windows.push_back(static_cast<Window>(std::stoul(line)));
    }
    return windows;
}

}  // namespace

bool installed() {
    return programInstalled("xdotool");
}

std::vector<Window> windowsOfClass(const std::string& pattern) {
    return windowsFound({"search", "--classname", pattern});
}

std::vector<Window> visibleWindowsOfClass(const std::string& pattern) {
    return windowsFound({"search", "--onlyvisible", "--classname", pattern});
}

std::optional<Window> waitForManagedWindow(XDisplayProbe& probe, const std::string& instance,
                                           std::chrono::milliseconds timeLimit) {
    std::optional<Window> window;
    waitUntil(
        [&] {
            for (Window candidate : visibleWindowsOfClass("^" + instance + "$")) {
                if (probe.isListed(candidate)) {
                    window = candidate;
                }
            }
            return window.has_value();
        },
        timeLimit);
    return window;
}

void activateWindow(Window window) {
    run({"windowactivate", "--sync", std::to_string(window)});
}

void mapWindow(Window window) {
    run({"windowmap", std::to_string(window)});
}

std::optional<QRect> geometry(Window window) {
    const std::string printed = run({"getwindowgeometry", "--shell", std::to_string(window)});
    const auto x = shellValue(printed, "X");
    const auto y = shellValue(printed, "Y");
    const auto width = shellValue(printed, "WIDTH");
    const auto height = shellValue(printed, "HEIGHT");
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    return QRect(*x, *y, *width, *height);
}

QSize displaySize() {
    const std::string printed = run({"getdisplaygeometry", "--shell"});
    return QSize(shellValue(printed, "WIDTH").value_or(0),
                 shellValue(printed, "HEIGHT").value_or(0));
}

void movePointer(QPoint point) {
    run({"mousemove", "--sync", std::to_string(point.x()), std::to_string(point.y())});
}

void clickAt(QPoint point) {
    run({"mousemove", "--sync", std::to_string(point.x()), std::to_string(point.y()), "click",
         "1"});
}

void pressKey(const std::string& key) {
    run({"key", key});
}

}  // namespace velvane::testing::xdotool
