#include "tests/support/InMemoryDefaultsDatabase.h"

namespace velvane::testing {

std::optional<std::string> InMemoryDefaultsDatabase::data(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool InMemoryDefaultsDatabase::set(std::string_view key, std::string_view bytes) {
    if (failWrites_) {
        return false;
    }
    ++writeCount_;
    values_.insert_or_assign(std::string(key), std::string(bytes));
    return true;
}

}  // namespace velvane::testing
