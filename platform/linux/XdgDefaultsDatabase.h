#pragma once

#include <filesystem>

#include "core/DefaultsDatabase.h"

namespace velvane {

// Keeps each key's bytes in a file of its own in one folder. A value is replaced atomically, so
// that a write interrupted at any point leaves either the previous or the new value.
class XdgDefaultsDatabase : public DefaultsDatabase {
  public:
    // Values larger than this are not read: no document of the application comes near it.
    static constexpr std::uintmax_t maximumValueSize = 8 * 1024 * 1024;

    explicit XdgDefaultsDatabase(std::filesystem::path directory);

    // The database in $XDG_CONFIG_HOME/velvane.
    static XdgDefaultsDatabase forCurrentUser();

    const std::filesystem::path& directory() const { return directory_; }

    std::optional<std::string> data(std::string_view key) const override;
    bool set(std::string_view key, std::string_view bytes) override;

  private:
    std::optional<std::filesystem::path> fileFor(std::string_view key) const;
    bool ensureDirectory() const;

    std::filesystem::path directory_;
};

}  // namespace velvane
