#include "tests/support/FakeWorkspace.h"

#include <algorithm>

namespace velvane::testing {

namespace {

bool sameInstance(const AppInstance& a, const AppInstance& b) {
    return a.bundleID == b.bundleID && a.processID == b.processID;
}

}  // namespace

void FakeWorkspace::launch(AppInstance instance) {
    running_.push_back(instance);
    deliver(Event::launch, instance);
}

void FakeWorkspace::quit(const std::string& bundleID) {
    std::erase_if(running_, [&](const AppInstance& i) { return i.bundleID == bundleID; });
    frontmost_.reset();
}

void FakeWorkspace::activate(const std::string& bundleID, std::int64_t processID) {
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].bundleID == bundleID && running_[i].processID == processID) {
            running_[i].isHidden = false;
            frontmost_ = i;
            deliver(Event::activation, running_[i]);
            return;
        }
    }
}

void FakeWorkspace::setHidden(const std::string& bundleID, std::int64_t processID, bool hidden) {
    for (AppInstance& instance : running_) {
        if (instance.bundleID == bundleID && instance.processID == processID) {
            instance.isHidden = hidden;
        }
    }
}

void FakeWorkspace::setInstalled(std::vector<InstalledApplication> applications) {
    installed_ = std::move(applications);
}

std::vector<AppInstance> FakeWorkspace::runningApplications() {
    return running_;
}

std::vector<AppInstance> FakeWorkspace::runningApplications(const std::string& bundleID) {
    std::vector<AppInstance> matching;
    std::copy_if(running_.begin(), running_.end(), std::back_inserter(matching),
                 [&](const AppInstance& i) { return i.bundleID == bundleID; });
    return matching;
}

AppInstance* FakeWorkspace::find(const AppInstance& instance) {
    const auto found = std::find_if(running_.begin(), running_.end(), [&](const AppInstance& i) {
        return sameInstance(i, instance);
    });
    return found == running_.end() ? nullptr : &*found;
}

void FakeWorkspace::record(const char* request, const AppInstance& instance) {
    requests_.push_back(std::string(request) + "(" + instance.bundleID.value_or("") + ":" +
                        std::to_string(instance.processID) + ")");
}

void FakeWorkspace::hide(const AppInstance& instance) {
    record("hide", instance);
    if (AppInstance* live = find(instance)) {
        live->isHidden = true;
    }
}

void FakeWorkspace::unhide(const AppInstance& instance) {
    record("unhide", instance);
    if (AppInstance* live = find(instance)) {
        live->isHidden = false;
    }
}

void FakeWorkspace::activateIgnoringOtherApps(const AppInstance& instance) {
    record("activate", instance);
    if (AppInstance* live = find(instance)) {
        frontmost_ = static_cast<std::size_t>(live - running_.data());
    }
}

std::optional<AppInstance> FakeWorkspace::frontmostApplication() {
    if (!frontmost_ || *frontmost_ >= running_.size()) {
        return std::nullopt;
    }
    return running_[*frontmost_];
}

std::optional<AppInstance> FakeWorkspace::menuBarOwningApplication() {
    return frontmostApplication();
}

Workspace::Token FakeWorkspace::observeLaunches(Observer observer) {
    observers_.emplace(nextToken_, Registration{Event::launch, std::move(observer)});
    return nextToken_++;
}

Workspace::Token FakeWorkspace::observeActivations(Observer observer) {
    observers_.emplace(nextToken_, Registration{Event::activation, std::move(observer)});
    return nextToken_++;
}

void FakeWorkspace::stopObserving(Token token) {
    observers_.erase(token);
}

void FakeWorkspace::deliver(Event event, const AppInstance& instance) {
    // Copied first, so that an observer may stop observing while it is called.
    std::vector<Observer> matching;
    for (const auto& [token, registration] : observers_) {
        if (registration.event == event) {
            matching.push_back(registration.observer);
        }
    }
    for (const Observer& observer : matching) {
        observer(instance);
    }
}

std::vector<InstalledApplication> FakeWorkspace::installedApplications() {
    return installed_;
}

std::optional<InstalledApplication> FakeWorkspace::locateApplication(const std::string& bundleID) {
    const auto found =
        std::find_if(installed_.begin(), installed_.end(),
                     [&](const InstalledApplication& a) { return a.bundleID == bundleID; });
    if (found == installed_.end()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace velvane::testing
