/*
 * Turns the script's reports into the workspace's window list, rebuilt whole on each update,
 * together with the active window. Handles come from ids_, which clear() leaves alone, so a UUID
 * that shows up again keeps its handle. internalIdOf answers only for windows now in the list,
 * while handleOf also knows those that have gone.
 */
#include "platform/linux/wayland/kwin/KWinWindowList.h"

#include <algorithm>

namespace velvane {

namespace {

// An XWayland window's class is its WM_CLASS (instance and class); a Wayland window has only
// its app_id.
std::optional<WindowClass> windowClassOf(const KWinReportedWindow& window) {
    if (window.resourceClass.empty() && window.resourceName.empty()) {
        return std::nullopt;
    }
    if (window.x11) {
        return WindowClass{window.resourceName, window.resourceClass};
    }
    // Whichever of the two names is filled stands for the app_id, and it serves as both instance
    // and class.
    const std::string& appID =
        window.resourceClass.empty() ? window.resourceName : window.resourceClass;
    return WindowClass{appID, appID};
}

}  // namespace

void KWinWindowList::update(const KWinWindowReport& report) {
    windows_.clear();
    for (const KWinReportedWindow& window : report.windows) {
        windows_.push_back(converted(window));
    }
    active_.reset();
    if (!report.active.empty()) {
        const std::uint64_t active = ids_.handleOf(report.active);
        // A focused window that is not in the same report's list counts as none, so active() never
        // names a handle that windows() lacks.
        if (std::any_of(windows_.begin(), windows_.end(),
                        [&](const CompositorWindow& w) { return w.id == active; })) {
            active_ = active;
        }
    }
}

void KWinWindowList::clear() {
    windows_.clear();
    active_.reset();
}

std::optional<std::string> KWinWindowList::internalIdOf(std::uint64_t handle) const {
    const bool present = std::any_of(windows_.begin(), windows_.end(),
                                     [&](const CompositorWindow& w) { return w.id == handle; });
    return present ? ids_.internalIdOf(handle) : std::nullopt;
}

std::optional<std::uint64_t> KWinWindowList::handleOf(const std::string& internalId) const {
    return ids_.knownHandleOf(internalId);
}

CompositorWindow KWinWindowList::converted(const KWinReportedWindow& window) {
    CompositorWindow result;
    result.id = ids_.handleOf(window.id);
    if (!window.desktopFileName.empty()) {
        result.applicationID = window.desktopFileName;
    }
    result.hints.windowClass = windowClassOf(window);
    result.hints.processID = window.processID;
    // KWin lower-cases an XWayland window's WM_CLASS.
    result.hints.classLowerCased = window.x11;
    result.minimized = window.minimized;
    result.normal = window.normal;
    // 0 stands for no parent, as handleOf never gives it. A parent listed later gets its handle
    // here and is found under the same one when its own entry is converted.
    result.transientFor = window.transientFor.empty() ? 0 : ids_.handleOf(window.transientFor);
    result.title = window.caption;
    return result;
}

}  // namespace velvane
