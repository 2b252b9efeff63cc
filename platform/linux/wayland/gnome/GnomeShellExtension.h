#pragma once

namespace velvane {

// Velvane's GNOME Shell extension (extension/, installed under
// share/gnome-shell/extensions/<uuid>/): the object it exports on the Shell's own bus name,
// and the Shell's interface that enables, disables and reports extensions.
struct GnomeShellExtension {
    static constexpr const char* uuid = "velvane@velvane.app";

    static constexpr const char* service = "org.gnome.Shell";
    static constexpr const char* path = "/app/velvane/Velvane/ShellWindows";
    static constexpr const char* interface = "app.velvane.Velvane.ShellWindows";

    static constexpr const char* extensionsPath = "/org/gnome/Shell";
    static constexpr const char* extensionsInterface = "org.gnome.Shell.Extensions";
};

}  // namespace velvane
