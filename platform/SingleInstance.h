#pragma once

#include <optional>
#include <string>

#include "platform/SingleInstanceRequests.h"

namespace velvane {

// Keeps the application to one running instance per user session.
class SingleInstance {
  public:
    enum class Role {
        // This process is the instance; activation requests reach its handler.
        first,
        // Another instance runs and was asked to show itself, or to run the action.
        forwarded,
        // No session could be reached to tell; this process runs on its own.
        alone,
        // Another instance holds the session but did not answer: this process must not run
        // beside it.
        unanswered,
    };

    virtual ~SingleInstance() = default;

    // Claims the session for this process, or hands the start over to the running instance:
    // asks it to run `action`, or to show itself when there is none. `requests` serve the later
    // requests that reach this process once it is the instance.
    virtual Role claim(const std::optional<std::string>& action,
                       SingleInstanceRequests requests) = 0;
};

}  // namespace velvane
