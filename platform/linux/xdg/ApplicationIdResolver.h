#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/linux/xdg/ApplicationIdentity.h"
#include "platform/linux/xdg/DesktopEntryFile.h"
#include "platform/linux/xdg/DesktopEntryLocale.h"
#include "platform/linux/xdg/DesktopEntrySnapshot.h"
#include "platform/linux/xdg/WindowClassHints.h"

namespace velvane {

// Names the application of a window that is not transient, trying in order: the class's
// instance, then class, against the entries' StartupWMClass; the instance, then the class,
// against the desktop-file IDs (each exactly, then lower-cased with spaces as "-"); the
// application ID of the process's sandbox; _GTK_APPLICATION_ID; the WM_CLASS class itself (the
// instance when the class is empty). The name is the matching entry's Name in the locale, else
// the WM_CLASS class.
class ApplicationIdResolver {
  public:
    using SandboxLookup = std::function<std::optional<std::string>(std::int64_t processID)>;

    ApplicationIdResolver(const DesktopEntrySnapshot& index, DesktopEntryLocale locale,
                          SandboxLookup sandbox);

    // None for a window without a class.
    std::optional<ApplicationIdentity> resolve(const WindowClassHints& window) const;

  private:
    const DesktopEntryFile* entryFor(const WindowClass& wmClass, bool classLowerCased) const;
    const DesktopEntryFile* entryForId(const std::string& name) const;
    ApplicationIdentity identity(const std::string& id, const DesktopEntryFile* entry,
                                 const WindowClass& wmClass) const;

    const DesktopEntrySnapshot& index_;
    DesktopEntryLocale locale_;
    SandboxLookup sandbox_;
};

}  // namespace velvane
