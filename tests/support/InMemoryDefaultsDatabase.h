#pragma once

#include <map>
#include <string>

#include "core/DefaultsDatabase.h"

namespace velvane::testing {

// A defaults database held in memory. Writes can be made to fail to exercise error paths.
class InMemoryDefaultsDatabase : public DefaultsDatabase {
  public:
    std::optional<std::string> data(std::string_view key) const override;
    bool set(std::string_view key, std::string_view bytes) override;

    void failWrites(bool fail) { failWrites_ = fail; }
    int writeCount() const { return writeCount_; }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    bool failWrites_ = false;
    int writeCount_ = 0;
};

}  // namespace velvane::testing
