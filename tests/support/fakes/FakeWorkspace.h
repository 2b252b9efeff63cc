#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace velvane::testing {

// A workspace whose running applications, their windows and the installed applications the
// test scripts. An instance launched without windows gets one, whose handle is its process ID
// times 100 plus 1 (further windows: plus 2, 3, ...). Requests are recorded as "hide(id:pid)",
// "restore(w1,w2)", "focus(w)" and "activate(id:pid)" and act on the scripted state as a window
// manager would; launches and activations are delivered when the test causes them.
class FakeWorkspace : public Workspace {
  public:
    // Adds a running instance at the end of the system's order, its windows on top of the
    // stack (all minimized when it is hidden), and reports its launch.
    void launch(AppInstance instance);
    void quit(const std::string& bundleID);
    // Un-minimizes every window of the instance, focuses its top window and reports the
    // activation.
    void activate(const std::string& bundleID, std::int64_t processID);
    void setHidden(const std::string& bundleID, std::int64_t processID, bool hidden);
    // A new window of a running instance, on top of the stack, reported as a launch. Returns
    // its handle.
    std::uint64_t openWindow(const std::string& bundleID, std::int64_t processID);
    void closeWindow(std::uint64_t window);
    void minimize(std::uint64_t window);
    // Focus and stacking as the user changes them, without any report.
    void focus(std::uint64_t window);
    void setDisplayName(std::string name) { displayName_ = std::move(name); }
    // A compositor that restarts on the same display under this name, its windows kept with
    // their states but given their handle plus `offset`, as the new run numbers them anew.
    void restartWindowSystem(std::string instance, std::uint64_t offset);
    // Unreachable, as a compositor whose door is closed: every listing is empty.
    void setReachable(bool reachable) { reachable_ = reachable; }
    void setInstalled(std::vector<InstalledApplication> applications);

    bool isMinimized(std::uint64_t window) const;
    const std::vector<std::uint64_t>& stack() const { return stack_; }
    const std::vector<std::string>& requests() const { return requests_; }
    // How many times the running applications were listed, whole or for one identifier.
    int listingCount() const { return listingCount_; }
    // Runs after each listing has been taken and before it is returned, as the display changes
    // between a listing and the requests that follow it.
    std::function<void()> afterListing;
    // Runs as each hide request arrives, before it acts: the moment a crash would leave the
    // windows still on screen and the state as it is then.
    std::function<void(const AppInstance&)> beforeHide;
    void clearRequests() { requests_.clear(); }
    // How many times several instances were hidden at once.
    std::size_t hideBatches() const { return hideBatches_; }
    std::size_t observerCount() const { return observers_.size(); }
    // How often the installed applications were listed, each a scan of the desktop entries on
    // a real system.
    int installedListings() const { return installedListings_; }

    bool reachable() override { return reachable_; }
    std::vector<AppInstance> runningApplications() override;
    std::vector<AppInstance> runningApplications(const std::string& bundleID) override;
    void hide(const AppInstance& instance) override;
    // Counted, and then each instance is hidden as hide does.
    void hideAll(const std::vector<AppInstance>& instances) override;
    void restoreWindows(const std::vector<std::uint64_t>& windows) override;
    void activateWindow(std::uint64_t window) override;
    void activateIgnoringOtherApps(const AppInstance& instance) override;
    std::vector<std::uint64_t> stackingOrder() override;
    std::optional<std::uint64_t> focusedWindow() override;
    std::optional<std::uint64_t> focusedWindow(const std::vector<AppInstance>& running) override;
    std::string displayName() override { return displayName_; }
    std::string windowSystemInstance() override { return windowSystem_; }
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

    AppInstance* find(const std::string& bundleID, std::int64_t processID);
    AppInstance* owner(std::uint64_t window);
    AppInstance listed(const AppInstance& instance) const;
    std::uint64_t addWindow(AppInstance& instance);
    void raise(std::uint64_t window);
    void setMinimized(AppInstance& instance, std::uint64_t window, bool minimized);
    void record(const char* request, const AppInstance& instance);
    void deliver(Event event, const AppInstance& instance);
    void listingTaken();

    std::vector<AppInstance> running_;
    std::vector<InstalledApplication> installed_;
    std::vector<std::uint64_t> stack_;
    std::optional<std::uint64_t> focus_;
    std::string displayName_ = ":fake";
    std::string windowSystem_ = "fake-compositor 1 1";
    std::map<Token, Registration> observers_;
    Token nextToken_ = 1;
    std::vector<std::string> requests_;
    int listingCount_ = 0;
    int installedListings_ = 0;
    bool reachable_ = true;
    std::size_t hideBatches_ = 0;
};

}  // namespace velvane::testing
