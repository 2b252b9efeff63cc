#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace velvane::testing {

// A workspace that passes everything on to another one and stops at the first hide request: it
// calls `atFirstHide` before the request leaves, the moment a crash leaves the record as it is
// then, and from there on passes hide requests on only while `hidesGoOut` says so, as a
// process that died there would send none.
class CrashPointWorkspace : public Workspace {
  public:
    explicit CrashPointWorkspace(Workspace& inner) : inner_(inner) {}

    std::function<void()> atFirstHide;
    bool hidesGoOut = true;

    std::vector<AppInstance> runningApplications() override { return inner_.runningApplications(); }
    std::vector<AppInstance> runningApplications(const std::string& bundleID) override {
        return inner_.runningApplications(bundleID);
    }
    void hide(const AppInstance& instance) override {
        if (atFirstHide) {
            const auto stop = std::move(atFirstHide);
            atFirstHide = {};
            stop();
        }
        if (hidesGoOut) {
            inner_.hide(instance);
        }
    }
    void restoreWindows(const std::vector<std::uint64_t>& windows) override {
        inner_.restoreWindows(windows);
    }
    void activateWindow(std::uint64_t window) override { inner_.activateWindow(window); }
    void activateIgnoringOtherApps(const AppInstance& instance) override {
        inner_.activateIgnoringOtherApps(instance);
    }
    std::vector<std::uint64_t> stackingOrder() override { return inner_.stackingOrder(); }
    std::optional<std::uint64_t> focusedWindow() override { return inner_.focusedWindow(); }
    std::optional<std::uint64_t> focusedWindow(const std::vector<AppInstance>& running) override {
        return inner_.focusedWindow(running);
    }
    std::string displayName() override { return inner_.displayName(); }
    std::optional<AppInstance> frontmostApplication() override {
        return inner_.frontmostApplication();
    }
    std::optional<AppInstance> menuBarOwningApplication() override {
        return inner_.menuBarOwningApplication();
    }
    Token observeLaunches(Observer observer) override {
        return inner_.observeLaunches(std::move(observer));
    }
    Token observeActivations(Observer observer) override {
        return inner_.observeActivations(std::move(observer));
    }
    void stopObserving(Token token) override { inner_.stopObserving(token); }
    bool reachable() override { return inner_.reachable(); }
    void preferApplications(const std::vector<std::string>& bundleIDs) override {
        inner_.preferApplications(bundleIDs);
    }
    std::vector<InstalledApplication> installedApplications() override {
        return inner_.installedApplications();
    }
    std::optional<InstalledApplication> locateApplication(const std::string& bundleID) override {
        return inner_.locateApplication(bundleID);
    }

  private:
    Workspace& inner_;
};

}  // namespace velvane::testing
