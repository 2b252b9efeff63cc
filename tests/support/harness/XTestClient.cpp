#include "tests/support/harness/XTestClient.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace velvane::testing {

namespace {

constexpr std::chrono::seconds kAnswerTimeLimit{10};

ChildProcess::Options clientOptions() {
    ChildProcess::Options options;
    options.pipeStandardInput = true;
    options.pipeStandardOutput = true;
    return options;
}

// Every byte but unreserved ASCII as %XX, so that a value is one word of the command line.
std::string percentEncoded(const std::string& text) {
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || byte == '_') {
            result += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            result += escaped;
        }
    }
    return result;
}

std::string option(const char* key, const std::optional<std::string>& value) {
    return value ? std::string(" ") + key + "=" + percentEncoded(*value) : std::string();
}

}  // namespace

XTestClient::XTestClient()
    : process_(std::vector<std::string>{VELVANE_TEST_WINDOW_PATH}, clientOptions()) {
    if (process_.readLine(kAnswerTimeLimit) != "ready") {
        throw std::runtime_error("velvane-test-window did not start");
    }
}

std::uint32_t XTestClient::map(const TestWindow& window) {
    std::string line = "window " + percentEncoded(window.name);
    line += option("instance", window.instance) + option("class", window.className);
    line += window.emptyClass ? " emptyclass" : "";
    if (window.withoutProcessID) {
        line += " pid=none";
    } else if (window.processID) {
        line += " pid=" + std::to_string(*window.processID);
    }
    line += option("transient", window.transientFor) + option("type", window.type);
    if (window.transientForWindow) {
        line += " transientid=" + std::to_string(*window.transientForWindow);
    }
    line += option("gtk", window.gtkApplicationID);
    line += window.skipTaskbar ? " skiptaskbar" : "";
    const std::string answer = command(line);
    const std::string prefix = "window " + percentEncoded(window.name) + " ";
    if (!answer.starts_with(prefix)) {
        throw std::runtime_error("velvane-test-window refused " + line + ": " + answer);
    }
    return static_cast<std::uint32_t>(std::stoul(answer.substr(prefix.size())));
}

void XTestClient::destroy(const std::string& name) {
    const std::string answer = command("destroy " + percentEncoded(name));
    if (answer != "destroyed " + percentEncoded(name)) {
        throw std::runtime_error("velvane-test-window did not destroy " + name + ": " + answer);
    }
}

bool XTestClient::enterSandbox(const std::filesystem::path& root) {
    return command("sandbox " + root.string()) == "sandboxed";
}

std::string XTestClient::command(const std::string& line) {
    if (!process_.writeLine(line)) {
        throw std::runtime_error("velvane-test-window has ended");
    }
    auto answer = process_.readLine(kAnswerTimeLimit);
    if (!answer) {
        throw std::runtime_error("velvane-test-window did not answer " + line);
    }
    return *answer;
}

}  // namespace velvane::testing
