#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velvane {

// A persistent per-user store of byte values under text keys.
class DefaultsDatabase {
  public:
    virtual ~DefaultsDatabase() = default;

    // The bytes stored under `key`; none when nothing is stored or it cannot be read.
    virtual std::optional<std::string> data(std::string_view key) const = 0;
    // Replaces the value under `key`; false when it could not be stored, in which case the
    // previous value stays.
    virtual bool set(std::string_view key, std::string_view bytes) = 0;
    // Whether something is stored under `key`, even a value that `data` cannot read.
    virtual bool contains(std::string_view key) const = 0;
    // Copies the value under `key`, whatever its size, beside it under a name of its own that is
    // never taken for a key, and keeps only the newest few such copies of the key. Gives where
    // the copy is, for the log; none when nothing is stored or the copy could not be made.
    virtual std::optional<std::string> setAside(std::string_view key) = 0;
};

}  // namespace velvane
