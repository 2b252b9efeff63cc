#include "platform/linux/xdg/ApplicationIdResolver.h"

#include <QString>
#include <array>

namespace velvane {

namespace {

// "Foo Bar" -> "foo-bar": how a program's class usually relates to its desktop-file ID.
std::string normalized(const std::string& name) {
    return QString::fromStdString(name).toLower().replace(u' ', u'-').toStdString();
}

const std::string& fallbackName(const WindowClass& wmClass) {
    return wmClass.className.empty() ? wmClass.instance : wmClass.className;
}

}  // namespace

ApplicationIdResolver::ApplicationIdResolver(const DesktopEntrySnapshot& index,
                                             DesktopEntryLocale locale, SandboxLookup sandbox)
    : index_(index), locale_(std::move(locale)), sandbox_(std::move(sandbox)) {}

std::optional<ApplicationIdentity> ApplicationIdResolver::resolve(
    const WindowClassHints& window) const {
    if (!window.windowClass) {
        return std::nullopt;
    }
    const WindowClass& wmClass = *window.windowClass;
    if (const DesktopEntryFile* entry = entryFor(wmClass, window.classLowerCased)) {
        return identity(entry->id, entry, wmClass);
    }
    if (auto sandboxID = sandbox_ ? sandbox_(window.processID) : std::nullopt) {
        return identity(*sandboxID, index_.byId(*sandboxID), wmClass);
    }
    if (window.gtkApplicationID) {
        return identity(*window.gtkApplicationID, index_.byId(*window.gtkApplicationID), wmClass);
    }
    return identity(fallbackName(wmClass), nullptr, wmClass);
}

const DesktopEntryFile* ApplicationIdResolver::entryFor(const WindowClass& wmClass,
                                                        bool classLowerCased) const {
    const std::array names{&wmClass.instance, &wmClass.className};
    for (const std::string* name : names) {
        if (!name->empty()) {
            const DesktopEntryFile* entry = classLowerCased
                                                ? index_.byLowerCasedStartupWMClass(*name)
                                                : index_.byStartupWMClass(*name);
            if (entry != nullptr) {
                return entry;
            }
        }
    }
    for (const std::string* name : names) {
        if (const DesktopEntryFile* entry = entryForId(*name)) {
            return entry;
        }
    }
    return nullptr;
}

const DesktopEntryFile* ApplicationIdResolver::entryForId(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    if (const DesktopEntryFile* entry = index_.byId(name)) {
        return entry;
    }
    return index_.byId(normalized(name));
}

ApplicationIdentity ApplicationIdResolver::identity(const std::string& id,
                                                    const DesktopEntryFile* entry,
                                                    const WindowClass& wmClass) const {
    std::string name = entry != nullptr ? entry->entry.localizedName(locale_) : std::string();
    if (name.empty()) {
        name = fallbackName(wmClass);
    }
    return {id, std::move(name)};
}

}  // namespace velvane
