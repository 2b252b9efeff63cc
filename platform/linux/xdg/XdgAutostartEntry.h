#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/LoginItems.h"

namespace velvane {

// Starts the application at login through the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/app.velvane.Velvane.desktop.
//
// Enabling replaces the entry atomically with one of ours (mode 0644, whatever the umask: like
// every desktop entry it holds nothing private). Disabling deletes the file of that name and
// nothing else; Debian's systemd-xdg-autostart-generator ignores X-GNOME-Autostart-enabled=false,
// so leaving a disabled entry behind is no option. The entry counts as enabled while the file is
// there and does not say Hidden=true, which the generator honours.
class XdgAutostartEntry : public LoginItems {
  public:
    static constexpr std::string_view fileName = "app.velvane.Velvane.desktop";

    // `executable` is the absolute path the entry starts. The folder is read from the
    // environment now.
    explicit XdgAutostartEntry(std::filesystem::path executable);

    // The running program, from /proc/self/exe; empty when that cannot be read.
    static std::filesystem::path runningExecutable();

    const std::filesystem::path& file() const { return file_; }
    // The whole text an enabled entry has.
    std::string contents() const;

    bool isEnabled() override;
    std::optional<std::string> setEnabled(bool enabled) override;

  private:
    std::optional<std::string> write() const;
    std::optional<std::string> remove() const;

    std::filesystem::path executable_;
    std::filesystem::path file_;
};

}  // namespace velvane
