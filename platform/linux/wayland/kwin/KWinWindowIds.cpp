#include "platform/linux/wayland/kwin/KWinWindowIds.h"

namespace velvane {

std::uint64_t KWinWindowIds::handleOf(const std::string& internalId) {
    const auto [entry, added] = handles_.try_emplace(internalId, next_);
    if (added) {
        internalIds_.emplace(next_, internalId);
        ++next_;
    }
    return entry->second;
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
