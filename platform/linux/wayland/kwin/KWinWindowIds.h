#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velvane {

// The handles Velvane gives KWin's windows: KWin names a window by a UUID, the workspace by a
// number. The number is drawn from the UUID, so that a later run of Velvane gives a window the
// handle an earlier run recorded; it is given once and never reused, and the pairs are kept
// after a window has gone, so that a late answer about it can still be told (a few bytes per
// window ever seen).
class KWinWindowIds {
  public:
    // The handle of a window, made on its first sighting; never 0.
    std::uint64_t handleOf(const std::string& internalId);
    // None for a handle never given.
    std::optional<std::string> internalIdOf(std::uint64_t handle) const;
    // None for a window never seen.
    std::optional<std::uint64_t> knownHandleOf(const std::string& internalId) const;

  private:
    std::map<std::string, std::uint64_t> handles_;
    std::map<std::uint64_t, std::string> internalIds_;
};

}  // namespace velvane
