#include "tests/support/fakes/InMemoryDefaultsDatabase.h"

namespace velvane::testing {

std::optional<std::string> InMemoryDefaultsDatabase::data(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end() || unreadableKeys_.contains(key)) {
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
    if (const auto unreadable = unreadableKeys_.find(key); unreadable != unreadableKeys_.end()) {
        unreadableKeys_.erase(unreadable);
    }
    return true;
}

bool InMemoryDefaultsDatabase::contains(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<std::string> InMemoryDefaultsDatabase::setAside(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end() || failSetAsides_) {
        return std::nullopt;
    }
    auto& copies = setAsideCopies_[std::string(key)];
    copies.push_back(found->second);
    return std::string(key) + ".damaged-" + std::to_string(copies.size());
}

void InMemoryDefaultsDatabase::storeUnreadable(std::string_view key, std::string_view bytes) {
    values_.insert_or_assign(std::string(key), std::string(bytes));
    unreadableKeys_.emplace(key);
}

std::vector<std::string> InMemoryDefaultsDatabase::setAsideCopies(std::string_view key) const {
    const auto found = setAsideCopies_.find(key);
    if (found == setAsideCopies_.end()) {
        return {};
    }
    return found->second;
}

}  // namespace velvane::testing
