#pragma once

#include <string>

namespace velvane {

// One application offered in a picker; its identifier is its identity.
struct CatalogEntry {
    std::string bundleID = {};
    std::string name = {};

    const std::string& id() const { return bundleID; }

    bool operator==(const CatalogEntry&) const = default;
};

}  // namespace velvane
