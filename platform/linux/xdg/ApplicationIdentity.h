#pragma once

#include <string>

namespace velvane {

// The application a window belongs to.
struct ApplicationIdentity {
    std::string id;
    std::string localizedName;

    bool operator==(const ApplicationIdentity&) const = default;
};

}  // namespace velvane
