#include "platform/linux/xdg/ApplicationIdResolver.h"

#include <QString>

#include "platform/linux/xdg/XdgCurrentDesktop.h"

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
                                             DesktopEntryLocale locale, SandboxLookup sandbox,
                                             std::set<std::string> preferred)
    : index_(index),
      locale_(std::move(locale)),
      sandbox_(std::move(sandbox)),
      preferred_(std::move(preferred)) {}

std::optional<ApplicationIdentity> ApplicationIdResolver::resolve(
    const WindowClassHints& window) const {
    if (!window.windowClass) {
        return std::nullopt;
    }
    const WindowClass& wmClass = *window.windowClass;
    const auto named = [&](const DesktopEntryFile* entry) {
        return identity(entry->id, entry, wmClass);
    };
    if (const DesktopEntryFile* entry = exactStartupClassEntry(wmClass, window.classLowerCased)) {
        return named(entry);
    }
    if (const DesktopEntryFile* entry = startupClassEntryIgnoringCase(wmClass.className)) {
        return named(entry);
    }
    if (const DesktopEntryFile* entry = entryByIds(wmClass)) {
        return named(entry);
    }
    if (window.windowSystemApplicationID) {
        if (const DesktopEntryFile* entry = index_.byId(*window.windowSystemApplicationID)) {
            return named(entry);
        }
    }
    if (auto sandboxID = sandbox_ ? sandbox_(window.processID) : std::nullopt) {
        return identity(*sandboxID, index_.byId(*sandboxID), wmClass);
    }
    if (window.gtkApplicationID) {
        return identity(*window.gtkApplicationID, index_.byId(*window.gtkApplicationID), wmClass);
    }
    return identity(fallbackName(wmClass), nullptr, wmClass);
}

// The class before the instance, but a private application's entry before either: a browser's
// web application has the browser's class and an instance of its own, and a private web
// application must not pass for the browser.
const DesktopEntryFile* ApplicationIdResolver::exactStartupClassEntry(const WindowClass& wmClass,
                                                                      bool classLowerCased) const {
    std::vector<const DesktopEntryFile*> entries;
    // A lower-cased class says nothing of its case, so it cannot match exactly.
    if (!classLowerCased && !wmClass.className.empty()) {
        entries = index_.allByStartupWMClass(wmClass.className);
    }
    if (!wmClass.instance.empty()) {
        const auto byInstance = index_.allByStartupWMClass(wmClass.instance);
        entries.insert(entries.end(), byInstance.begin(), byInstance.end());
    }
    return preferredAmong(entries);
}

const DesktopEntryFile* ApplicationIdResolver::startupClassEntryIgnoringCase(
    const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    return preferredAmong(
        index_.allByLowerCasedStartupWMClass(XdgCurrentDesktop::lowerCased(name)));
}

const DesktopEntryFile* ApplicationIdResolver::preferredAmong(
    const std::vector<const DesktopEntryFile*>& entries) const {
    for (const DesktopEntryFile* entry : entries) {
        if (preferred_.contains(entry->id)) {
            return entry;
        }
    }
    return entries.empty() ? nullptr : entries.front();
}

const DesktopEntryFile* ApplicationIdResolver::entryByIds(const WindowClass& wmClass) const {
    for (const std::string* name : {&wmClass.instance, &wmClass.className}) {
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
