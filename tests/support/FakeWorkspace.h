#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace velvane::testing {

// A workspace whose running and installed applications the test scripts. Requests are recorded
// as "hide(id:pid)", "unhide(id:pid)" and "activate(id:pid)" and act on the scripted state as a
// desktop would; launches and activations are delivered when the test calls launch or activate.
class FakeWorkspace : public Workspace {
  public:
    // Adds a running instance at the end of the system's order and reports its launch.
    void launch(AppInstance instance);
    void quit(const std::string& bundleID);
    // Makes the instance frontmost and reports its activation.
    void activate(const std::string& bundleID, std::int64_t processID);
    void setHidden(const std::string& bundleID, std::int64_t processID, bool hidden);
    void setInstalled(std::vector<InstalledApplication> applications);

    const std::vector<std::string>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    std::size_t observerCount() const { return observers_.size(); }

    std::vector<AppInstance> runningApplications() override;
    std::vector<AppInstance> runningApplications(const std::string& bundleID) override;
    void hide(const AppInstance& instance) override;
    void unhide(const AppInstance& instance) override;
    void activateIgnoringOtherApps(const AppInstance& instance) override;
    std::optional<AppInstance> frontmostApplication() override;
    std::optional<AppInstance> menuBarOwningApplication() override;
    Token observeLaunches(Observer observer) override;
    Token observeActivations(Observer observer) override;
    void stopObserving(Token token) override;
    std::vector<InstalledApplication> installedApplications() override;
    std::optional<InstalledApplication> locateApplication(const std::string& bundleID) override;

  private:
    enum class Event { launch, activation };
    struct Registration {
        Event event;
        Observer observer;
    };

    AppInstance* find(const AppInstance& instance);
    void record(const char* request, const AppInstance& instance);
    void deliver(Event event, const AppInstance& instance);

    std::vector<AppInstance> running_;
    std::vector<InstalledApplication> installed_;
    std::optional<std::size_t> frontmost_;
    std::map<Token, Registration> observers_;
    Token nextToken_ = 1;
    std::vector<std::string> requests_;
};

}  // namespace velvane::testing
