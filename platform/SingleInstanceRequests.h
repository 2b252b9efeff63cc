#pragma once

#include <functional>
#include <string>

namespace velvane {

// What later starts and launchers may ask of the running instance. Both run on the GUI thread.
struct SingleInstanceRequests {
    // Show the application.
    std::function<void()> onActivate;
    // Run the named action (such as "toggle-privacy").
    std::function<void(const std::string& action)> onAction;
};

}  // namespace velvane
