#pragma once

#include <string>

namespace velvane {

// A window's WM_CLASS, each part as UTF-8.
struct X11WmClass {
    std::string instance;
    std::string className;

    bool operator==(const X11WmClass&) const = default;
};

}  // namespace velvane
