#pragma once

#include <QDBusConnection>
#include <QString>

namespace velvane::testing {

// A screen cast of GNOME Shell's monitor, started as the desktop portal starts one: a session
// of org.gnome.Mutter.ScreenCast that records the primary monitor, which makes the Shell publish
// a PipeWire stream. The session belongs to the connection that made it, and stops at the
// latest when that connection closes.
class GnomeShellScreenCast {
  public:
    // Throws std::runtime_error, with the Shell's answer, when the cast cannot start.
    explicit GnomeShellScreenCast(const QDBusConnection& connection);
    GnomeShellScreenCast(const GnomeShellScreenCast&) = delete;
    GnomeShellScreenCast& operator=(const GnomeShellScreenCast&) = delete;
    ~GnomeShellScreenCast();

    // Ends the cast, as the portal does when the user stops sharing.
    void stop();

  private:
    QDBusConnection connection_;
    QString session_;
};

}  // namespace velvane::testing
