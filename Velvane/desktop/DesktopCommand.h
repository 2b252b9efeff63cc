#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velvane {

// A program, by absolute path, and its fixed arguments.
struct DesktopCommand {
    std::string executable;
    std::vector<std::string> arguments = {};

    // The same command with one more argument at the end.
    DesktopCommand appending(std::string argument) const {
        DesktopCommand command = *this;
        command.arguments.push_back(std::move(argument));
        return command;
    }

    bool operator==(const DesktopCommand&) const = default;
};

}  // namespace velvane
