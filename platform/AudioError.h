#pragma once

#include <string>

namespace velvane {

// Why an audio operation failed, in words meant for a person.
struct AudioError {
    std::string localizedDescription = {};

    bool operator==(const AudioError&) const = default;
};

}  // namespace velvane
