#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/SettingsLinks.h"

namespace velvane {

// Opens the running desktop's own settings panels for the notification, privacy and camera
// addresses, by starting its settings program detached, without a shell.
class DesktopSettingsLinks : public SettingsLinks {
  public:
    using Launcher =
        std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

    // `xdgCurrentDesktop` is a value of XDG_CURRENT_DESKTOP: desktop names separated by colons.
    DesktopSettingsLinks(std::string xdgCurrentDesktop, Launcher launcher);

    // The links of this session's desktop, started as detached processes.
    static DesktopSettingsLinks forCurrentSession();

    void open(std::string_view address) override;

  private:
    std::vector<std::string> desktops_;
    Launcher launcher_;
};

}  // namespace velvane
