#pragma once

#include <functional>

namespace velvane {

// Keeps the application to one running instance per user session.
class SingleInstance {
  public:
    enum class Role {
        // This process is the instance; activation requests reach its handler.
        first,
        // Another instance runs and was asked to show itself.
        forwarded,
        // No session could be reached to tell; this process runs on its own.
        alone,
    };

    virtual ~SingleInstance() = default;

    // Claims the session for this process, or hands the start over to the running instance.
    // `onActivate` runs on the GUI thread for each later request to show the application.
    virtual Role claim(std::function<void()> onActivate) = 0;
};

}  // namespace velvane
