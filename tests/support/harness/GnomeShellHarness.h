#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/SessionBusHarness.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane::testing {

// GNOME Shell for one test, headless on a 1280 × 800 virtual monitor with XWayland: its own
// XDG_RUNTIME_DIR, a private session bus (with HOME and the XDG_* folders, see
// SessionBusHarness) and a private system bus, gsettings in a key file there, and a data folder
// of its own ahead of the system's in XDG_DATA_DIRS that holds the extension and the desktop
// entries a test gives. Once the Shell is up, WAYLAND_DISPLAY, DISPLAY and XAUTHORITY name its
// displays, so that clients the test starts open their windows there. Everything is ended by
// process ID (the Shell with its process group, which holds XWayland) and the environment put
// back on destruction.
class GnomeShellHarness {
  public:
    struct Options {
        // The extension's folder (metadata.json, extension.js) to install; none installs none.
        std::optional<std::filesystem::path> extension = std::nullopt;
        // Whether it is enabled with gsettings before the Shell starts.
        bool enableExtension = true;
        // Desktop entries by ID (without ".desktop"), as the lines after "[Desktop Entry]".
        std::map<std::string, std::string> desktopEntries = {};
        // The runtime folder of a PipeWire the Shell's screen casts go to; none: the Shell
        // finds none.
        std::optional<std::filesystem::path> pipeWireRuntime = std::nullopt;
        // Whether the constructor starts the Shell; otherwise start() does, after the test has
        // put what must come first on the bus (a notification server of its own, which the
        // Shell's would otherwise push aside).
        bool startShell = true;
    };

    static constexpr const char* waylandDisplayName = "wayland-velvane";

    // The first program the harness needs that is not installed; none when all are.
    static std::optional<std::string> missingProgram();

    // Throws std::runtime_error, with the Shell's log, when it does not come up.
    explicit GnomeShellHarness(const Options& options);
    GnomeShellHarness(const GnomeShellHarness&) = delete;
    GnomeShellHarness& operator=(const GnomeShellHarness&) = delete;
    ~GnomeShellHarness();

    // A connection of the test's own to the Shell's session bus.
    QDBusConnection& bus() { return connection_; }
    const std::string& busAddress() const { return bus_->address(); }

    // Ends the Shell, as when it crashes; start() brings up a new one in the same folders.
    void stop();
    void start();
    // Whether the Shell is still there to be waited for.
    bool running();

    // gnome-extensions enable/disable, as a user runs it; true when it succeeded.
    bool setExtensionEnabled(bool enabled);
    // The Shell's state of the extension (1 enabled, 2 disabled, 3 error, 4 out of date, 6
    // initialized); none when the Shell does not know it or does not answer.
    std::optional<int> extensionState();

    // The extension's window list as the Shell gives it, asked on the test's own connection;
    // empty when the extension does not answer.
    std::vector<QVariantMap> listedWindows();
    // A request to the extension on the test's own connection ("Minimize", "Activate"), as
    // the user's clicks in the Shell would; false when it failed.
    bool ask(const char* method, std::uint64_t window);
    // The token Velvane's calls carry, as Velvane keeps it in the shared runtime folder.
    static QString velvaneToken();

    // Starts a client on the Shell's displays; it is ended before the Shell.
    ChildProcess& launch(const std::vector<std::string>& arguments);
    // Ends a client started by launch(), as when the user closes it.
    void close(ChildProcess& client);

    const std::filesystem::path& folder() const { return folder_.path(); }
    // The Shell's log, for a failure message.
    std::string log() const;

  private:
    void useRuntimeFolder();
    void startSystemBus();
    void prepareData(const Options& options);
    void enableWithGsettings();
    void waitUntilReady();
    std::optional<std::string> xwaylandDisplay() const;
    std::optional<std::filesystem::path> xwaylandAuthority() const;
    bool shellAnswers();
    // What the Shell says of the extension, empty when it does not know it; none until the
    // Shell's own objects answer.
    std::optional<QVariantMap> extensionInfo();

    bool extensionInstalled_ = false;
    TemporaryDirectory folder_;
    std::list<ScopedEnvironment> environment_;
    std::unique_ptr<SessionBusHarness> bus_;
    std::unique_ptr<ChildProcess> systemBus_;
    QString connectionName_;
    QDBusConnection connection_{QString()};
    std::unique_ptr<ChildProcess> shell_;
    std::list<ScopedEnvironment> displays_;
    std::list<ChildProcess> clients_;
};

}  // namespace velvane::testing
