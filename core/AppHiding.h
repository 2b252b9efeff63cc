#pragma once

#include <optional>
#include <string>

namespace velvane {

// Hides and shows applications by bundle identifier.
class AppHiding {
  public:
    virtual ~AppHiding() = default;

    virtual bool isRunning(const std::string& bundleID) = 0;
    // Whether the application is hidden; none when it is not running.
    virtual std::optional<bool> isHidden(const std::string& bundleID) = 0;
    // Hides every running instance; no effect when none runs.
    virtual void hide(const std::string& bundleID) = 0;
    // Notes in the backend's record what hide() is about to hide, without hiding anything yet,
    // so that the record can be kept before the first request goes out.
    virtual void willHide(const std::string& /*bundleID*/) {}
    // Shows every running instance again; no effect when none runs.
    virtual void unhide(const std::string& bundleID) = 0;

    // Whether the backend can see the applications at all now; when it cannot, isRunning says
    // nothing of whether they run.
    virtual bool canSee() { return true; }

    // Between these two calls the caller goes over several applications at once, and nothing
    // else asks the backend meanwhile: a backend may look at the system once for all of them.
    virtual void beginPass() {}
    virtual void endPass() {}
};

}  // namespace velvane
