#include "platform/linux/wayland/CompositorWindowOwners.h"

#include "platform/linux/xdg/ApplicationIdFromSandbox.h"

namespace velvane {

namespace {

// Transient chains longer than this are taken for loops.
constexpr int kMaximumTransientDepth = 8;

}  // namespace

CompositorWindowOwners::CompositorWindowOwners(const std::vector<CompositorWindow>& windows,
                                               const DesktopEntrySnapshot& index,
                                               DesktopEntryLocale locale,
                                               std::set<std::string> preferred)
    : index_(index),
      locale_(locale),
      resolver_(index, std::move(locale), ApplicationIdFromSandbox::forProcess,
                std::move(preferred)) {
    for (const CompositorWindow& window : windows) {
        byId_.emplace(window.id, &window);
    }
}

std::optional<ApplicationIdentity> CompositorWindowOwners::owner(const CompositorWindow& window,
                                                                 int depth) const {
    if (window.transientFor != 0 && window.transientFor != window.id &&
        depth < kMaximumTransientDepth) {
        if (const auto parent = byId_.find(window.transientFor); parent != byId_.end()) {
            if (auto identity = owner(*parent->second, depth + 1)) {
                return identity;
            }
        }
    }
    return ownIdentity(window);
}

std::optional<ApplicationIdentity> CompositorWindowOwners::ownIdentity(
    const CompositorWindow& window) const {
    WindowClassHints hints = window.hints;
    hints.windowSystemApplicationID = window.applicationID;
    if (auto identity = resolver_.resolve(hints)) {
        return identity;
    }
    if (!window.applicationID || window.applicationID->empty()) {
        return std::nullopt;
    }
    if (const DesktopEntryFile* entry = index_.byId(*window.applicationID)) {
        std::string name = entry->entry.localizedName(locale_);
        return ApplicationIdentity{entry->id, name.empty() ? entry->id : std::move(name)};
    }
    return ApplicationIdentity{*window.applicationID, *window.applicationID};
}

}  // namespace velvane
