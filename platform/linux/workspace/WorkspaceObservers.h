#pragma once

#include <map>

#include "platform/Workspace.h"

namespace velvane {

// The launch and activation observers of a workspace, by token.
class WorkspaceObservers {
  public:
    enum class Event { launch, activation };

    Workspace::Token add(Event event, Workspace::Observer observer);
    void remove(Workspace::Token token);
    bool empty() const { return handlers_.empty(); }

    // Calls every observer of the event that is still registered when its turn comes: an
    // observer may stop any observer, itself included.
    void notify(Event event, const AppInstance& instance);

  private:
    struct Handler {
        Event event;
        Workspace::Observer observer;
    };

    std::map<Workspace::Token, Handler> handlers_;
    Workspace::Token nextToken_ = 1;
};

}  // namespace velvane
