#include "tests/support/fakes/RecordingAppHiding.h"

namespace velvane::testing {

void RecordingAppHiding::launch(const std::string& bundleID, bool hidden) {
    running_.insert(bundleID);
    if (hidden) {
        hidden_.insert(bundleID);
    } else {
        hidden_.erase(bundleID);
    }
}

void RecordingAppHiding::quit(const std::string& bundleID) {
    running_.erase(bundleID);
    hidden_.erase(bundleID);
}

void RecordingAppHiding::quitAfterRunningCheck(const std::string& bundleID) {
    running_.insert(bundleID);
    vanishing_.insert(bundleID);
}

void RecordingAppHiding::userShows(const std::string& bundleID) {
    hidden_.erase(bundleID);
}

void RecordingAppHiding::userHides(const std::string& bundleID) {
    hidden_.insert(bundleID);
}

void RecordingAppHiding::record(const char* operation, const std::string& bundleID) {
    calls_.push_back(std::string(operation) + "(" + bundleID + ")");
}

bool RecordingAppHiding::isRunning(const std::string& bundleID) {
    record("isRunning", bundleID);
    return seen_ && running_.contains(bundleID);
}

std::optional<bool> RecordingAppHiding::isHidden(const std::string& bundleID) {
    record("isHidden", bundleID);
    if (vanishing_.contains(bundleID)) {
        running_.erase(bundleID);
        vanishing_.erase(bundleID);
    }
    if (!running_.contains(bundleID)) {
        return std::nullopt;
    }
    return hidden_.contains(bundleID);
}

void RecordingAppHiding::hide(const std::string& bundleID) {
    record("hide", bundleID);
    if (running_.contains(bundleID)) {
        hidden_.insert(bundleID);
    }
}

void RecordingAppHiding::unhide(const std::string& bundleID) {
    record("unhide", bundleID);
    hidden_.erase(bundleID);
}

}  // namespace velvane::testing
