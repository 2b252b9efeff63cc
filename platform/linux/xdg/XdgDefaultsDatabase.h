#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/DefaultsDatabase.h"
#include "platform/Clock.h"

namespace velvane {

// Keeps each key's bytes in a file of its own in one folder. A value is replaced atomically, so
// that a write interrupted at any point leaves either the previous or the new value.
//
// A save first removes the temporaries that writers killed in the middle of a save left behind
// (see ReplacementTemporaries), never one of a save still in progress.
//
// A value set aside is copied to "<key>.damaged-<UTC time>" in the same folder, the time written
// as YYYYMMDD-HHMMSS.mmm and followed by "-2", "-3", ... when that name is taken.
//
// The files are written by hand rather than with QSaveFile, which in Qt 6.4 writes a value
// through a link to the link's target (here the value replaces the link) and commits by
// replacing any file of that name (a set-aside copy never replaces another).
class XdgDefaultsDatabase : public DefaultsDatabase {
  public:
    // Values larger than this are not read: no document of the application comes near it.
    static constexpr std::uintmax_t maximumValueSize = 8 * 1024 * 1024;
    // Values larger than this are not set aside.
    static constexpr std::uintmax_t maximumSetAsideSize = 64 * 1024 * 1024;
    // How many set-aside copies of one key are kept.
    static constexpr std::size_t keptSetAsideCopies = 3;

    // Names the set-aside copies after the system's calendar time.
    explicit XdgDefaultsDatabase(std::filesystem::path directory);
    // Names the set-aside copies after `clock`'s calendar time; `clock` must outlive the database.
    XdgDefaultsDatabase(std::filesystem::path directory, const Clock& clock);

    // The database in $XDG_CONFIG_HOME/velvane.
    static XdgDefaultsDatabase forCurrentUser();

    const std::filesystem::path& directory() const { return directory_; }

    std::optional<std::string> data(std::string_view key) const override;
    bool set(std::string_view key, std::string_view bytes) override;
    bool contains(std::string_view key) const override;
    std::optional<std::string> setAside(std::string_view key) override;

  private:
    std::optional<std::filesystem::path> fileFor(std::string_view key) const;
    bool ensureDirectory() const;
    std::chrono::system_clock::time_point now() const;

    std::filesystem::path directory_;
    const Clock* clock_ = nullptr;
};

}  // namespace velvane
