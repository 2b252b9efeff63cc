#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velvane::bench {

// A tray program to measure: its executable, the session bus name it holds while it runs, when
// it holds one (a second start would hand over to a running instance that still has it), and
// what is to be done before each start, such as storing its preferences.
struct TrayProgram {
    std::string name;
    std::string executable;
    std::optional<std::string> busName;
    std::function<void()> prepare;
};

}  // namespace velvane::bench
