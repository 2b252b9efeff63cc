#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/xdg/ApplicationIdentity.h"
#include "platform/linux/xdg/DesktopEntryFile.h"
#include "platform/linux/xdg/DesktopEntryLocale.h"
#include "platform/linux/xdg/DesktopEntrySnapshot.h"
#include "platform/linux/xdg/WindowClassHints.h"

namespace velvane {

// Names the application of a window that is not transient: the one rule of every window
// system, fed with what each gives of the window. It tries in order:
// 1. the entries' StartupWMClass exactly the class, then exactly the instance (not the class when
//    the window system lower-cased it);
// 2. StartupWMClass and the class without regard to case;
// 3. the instance, then the class, against the desktop-file IDs (each exactly, then lower-cased
//    with spaces as "-");
// 4. the application the window system itself takes the window for, when an entry has its ID;
// 5. the application ID of the process's sandbox; _GTK_APPLICATION_ID;
// 6. the WM_CLASS class itself (the instance when the class is empty).
// The instance is never matched without regard to case: it is often only the program's name
// ("xterm" for every xterm, whatever its class).
// Among the entries one step finds, a preferred application's comes first (a private one:
// hiding one window too many is better than one too few), else the first of the scan. The name
// is the matching entry's Name in the locale, else the WM_CLASS class.
class ApplicationIdResolver {
  public:
    using SandboxLookup = std::function<std::optional<std::string>(std::int64_t processID)>;

    ApplicationIdResolver(const DesktopEntrySnapshot& index, DesktopEntryLocale locale,
                          SandboxLookup sandbox, std::set<std::string> preferred = {});

    // None for a window without a class.
    std::optional<ApplicationIdentity> resolve(const WindowClassHints& window) const;

  private:
    const DesktopEntryFile* exactStartupClassEntry(const WindowClass& wmClass,
                                                   bool classLowerCased) const;
    const DesktopEntryFile* startupClassEntryIgnoringCase(const std::string& name) const;
    const DesktopEntryFile* preferredAmong(
        const std::vector<const DesktopEntryFile*>& entries) const;
    const DesktopEntryFile* entryByIds(const WindowClass& wmClass) const;
    const DesktopEntryFile* entryForId(const std::string& name) const;
    ApplicationIdentity identity(const std::string& id, const DesktopEntryFile* entry,
                                 const WindowClass& wmClass) const;

    const DesktopEntrySnapshot& index_;
    DesktopEntryLocale locale_;
    SandboxLookup sandbox_;
    std::set<std::string> preferred_;
};

}  // namespace velvane
