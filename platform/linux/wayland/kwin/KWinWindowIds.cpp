/*
 * Pairs each window UUID with a non-zero number, kept in two maps that are filled together, one
 * for each direction. handleOf looks the UUID up first and hashes it only on its first sighting;
 * the other two lookups never add a pair.
 */
#include "platform/linux/wayland/kwin/KWinWindowIds.h"

namespace velvane {

namespace {

// FNV-1a: the same UUID gives the same number in every run of Velvane.
std::uint64_t hashOf(const std::string& internalId) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char character : internalId) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 1099511628211ULL;
    }
    return hash;
}

}  // namespace

std::uint64_t KWinWindowIds::handleOf(const std::string& internalId) {
    if (const auto known = knownHandleOf(internalId)) {
        return *known;
    }
    std::uint64_t handle = hashOf(internalId);
    // On a collision the later UUID takes the next free number, so its handle depends on which was
    // seen first. Past the largest value the count wraps to 0, which is skipped too.
    while (handle == 0 || internalIds_.contains(handle)) {
        ++handle;
    }
    handles_.emplace(internalId, handle);
    internalIds_.emplace(handle, internalId);
    return handle;
}

std::optional<std::string> KWinWindowIds::internalIdOf(std::uint64_t handle) const {
    const auto found = internalIds_.find(handle);
    if (found == internalIds_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::uint64_t> KWinWindowIds::knownHandleOf(const std::string& internalId) const {
    const auto found = handles_.find(internalId);
    if (found == handles_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace velvane
