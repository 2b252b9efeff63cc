/*
 * Hands out rising tokens and keeps the handlers sorted by them, so observers are called in the
 * order they were added.
 */
#include "platform/linux/workspace/WorkspaceObservers.h"

#include <vector>

namespace velvane {

Workspace::Token WorkspaceObservers::add(Event event, Workspace::Observer observer) {
    const Workspace::Token token = nextToken_++;
    handlers_.emplace(token, Handler{event, std::move(observer)});
    return token;
}

void WorkspaceObservers::remove(Workspace::Token token) {
    handlers_.erase(token);
}

void WorkspaceObservers::notify(Event event, const AppInstance& instance) {
    // Collected beforehand because an observer may change the map during the calls; one added
    // meanwhile waits for the next event.
    std::vector<Workspace::Token> tokens;
    for (const auto& [token, handler] : handlers_) {
        if (handler.event == event) {
            tokens.push_back(token);
        }
    }
    for (Workspace::Token token : tokens) {
        const auto found = handlers_.find(token);
        if (found != handlers_.end()) {
            // The copy outlives the map entry if the observer removes itself while running.
            const Workspace::Observer observer = found->second.observer;
            observer(instance);
        }
    }
}

}  // namespace velvane
