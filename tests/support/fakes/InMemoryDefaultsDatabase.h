#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DefaultsDatabase.h"

namespace velvane::testing {

// A defaults database held in memory. Writes and set-asides can be made to fail to exercise
// error paths, and a value can be stored that `data` refuses, as a value too large to read.
// Every set-aside copy is kept, so that tests can count them; the n-th copy of a key is reported
// as being at "<key>.damaged-<n>".
class InMemoryDefaultsDatabase : public DefaultsDatabase {
  public:
    std::optional<std::string> data(std::string_view key) const override;
    bool set(std::string_view key, std::string_view bytes) override;
    bool contains(std::string_view key) const override;
    std::optional<std::string> setAside(std::string_view key) override;

    // Stores `bytes` under `key` as a value that is there but cannot be read, until the next
    // `set` of the key.
    void storeUnreadable(std::string_view key, std::string_view bytes);
    void failWrites(bool fail) { failWrites_ = fail; }
    void failSetAsides(bool fail) { failSetAsides_ = fail; }
    int writeCount() const { return writeCount_; }
    // The bytes of each copy of `key` set aside so far, oldest first.
    std::vector<std::string> setAsideCopies(std::string_view key) const;

  private:
    std::map<std::string, std::string, std::less<>> values_;
    std::set<std::string, std::less<>> unreadableKeys_;
    std::map<std::string, std::vector<std::string>, std::less<>> setAsideCopies_;
    bool failWrites_ = false;
    bool failSetAsides_ = false;
    int writeCount_ = 0;
};

}  // namespace velvane::testing
