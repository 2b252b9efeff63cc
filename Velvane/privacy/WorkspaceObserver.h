#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace velvane {

// Reports the identifier of every application that is launched or brought to the front, until
// it is destroyed.
class WorkspaceObserver {
  public:
    explicit WorkspaceObserver(Workspace& workspace);
    WorkspaceObserver(const WorkspaceObserver&) = delete;
    WorkspaceObserver& operator=(const WorkspaceObserver&) = delete;
    ~WorkspaceObserver();

    // Set by the owner before start().
    std::function<void(const std::string& bundleID)> onAppAppeared;

    // Begins observing activations, then launches. Each call adds another pair of observations.
    void start();

  private:
    void report(const AppInstance& instance) const;

    Workspace& workspace_;
    std::vector<Workspace::Token> tokens_;
};

}  // namespace velvane
