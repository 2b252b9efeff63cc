#include "platform/linux/x11/X11ApplicationList.h"

#include <algorithm>

#include "platform/linux/x11/X11ClientListing.h"
#include "platform/linux/xdg/ApplicationIdFromSandbox.h"

namespace velvane {

namespace {

// The instance of the owner's application and process, added at the end when it is new: hidden
// and an accessory until one of its windows says otherwise.
AppInstance& instanceFor(std::vector<AppInstance>& instances, const X11WindowOwner& owner) {
    const auto found = std::find_if(instances.begin(), instances.end(), [&](const AppInstance& i) {
        return i.bundleID == owner.identity.id && i.processID == owner.processID;
    });
    if (found != instances.end()) {
        return *found;
    }
    return instances.emplace_back(AppInstance{owner.identity.id,
                                              owner.identity.localizedName,
                                              true,
                                              ActivationPolicy::accessory,
                                              owner.processID,
                                              {}});
}

}  // namespace

X11ApplicationList::X11ApplicationList(const X11Connection& connection, DesktopEntryIndex& index,
                                       std::int64_t ownProcessID)
    : connection_(connection), index_(index), ownProcessID_(ownProcessID) {}

std::vector<AppInstance> X11ApplicationList::instances() const {
    if (!connection_.isUsable()) {
        return {};
    }
    const auto entries = index_.refresh();
    const ApplicationIdResolver resolver(*entries, DesktopEntryLocale::fromEnvironment(),
                                         ApplicationIdFromSandbox::forProcess, preferred_);
    X11ClientListing listing(connection_, resolver);
    std::vector<AppInstance> result;
    for (const X11WindowInfo& window : listing.clients()) {
        const auto owner = listing.owner(window);
        if (!owner || owner->processID == ownProcessID_) {
            continue;
        }
        AppInstance& instance = instanceFor(result, *owner);
        instance.windows.push_back(window.window);
        const bool iconified = listing.isIconified(window);
        if (iconified) {
            instance.minimizedWindows.push_back(window.window);
        }
        instance.isHidden = instance.isHidden && iconified;
        if (listing.isNormal(window)) {
            instance.activationPolicy = ActivationPolicy::regular;
        }
    }
    return result;
}

}  // namespace velvane
