#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/SystemLog.h"
#include "platform/linux/wayland/CompositorWindows.h"
#include "platform/linux/wayland/gnome/ShellReachability.h"

namespace velvane {

// GNOME Shell's windows through Velvane's Shell extension, on one bus connection. The listing is
// kept from the last answer and asked again, with a short time limit, only after the extension
// said something changed or Velvane asked for a change itself; requests go out without waiting.
// When the extension is not installed or not enabled, or the Shell does not answer, Velvane says
// which once in the log (again only after it had come back), sees no window and does nothing;
// enabling the extension later, or a restarted Shell, is noticed from the Shell's own signals.
class GnomeShellWindows : public QObject, public CompositorWindows {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds defaultCallTimeLimit{1000};

    GnomeShellWindows(const QDBusConnection& connection, SystemLog& log,
                      std::chrono::milliseconds callTimeLimit = defaultCallTimeLimit);
    GnomeShellWindows(const GnomeShellWindows&) = delete;
    GnomeShellWindows& operator=(const GnomeShellWindows&) = delete;
    ~GnomeShellWindows() override;

    bool available() override;
    std::vector<CompositorWindow> windows() override;
    std::optional<std::uint64_t> activeWindow() override;
    void minimize(std::uint64_t window) override;
    void minimizeAll(const std::vector<std::uint64_t>& windows) override;
    void unminimize(std::uint64_t window) override;
    void activate(std::uint64_t window) override;
    void setChangeHandler(ChangeHandler handler) override;
    std::string displayName() override;
    std::string instanceName() override;

  private slots:
    void receiveChanged();
    void receiveExtensionStateChanged(const QString& uuid, const QVariantMap& state);

  private:
    void listenToShell();
    void markChanged();
    void refreshIfChanged();
    void refresh();
    bool readListing(const QDBusMessage& reply);
    ShellReachability reachabilityAfter(const QDBusMessage& reply);
    ShellReachability extensionReachability();
    void reach(ShellReachability reachability);
    void request(const char* method, std::uint64_t window);
    void send(QDBusMessage call, const std::function<void(const QDBusError&)>& failed);

    QDBusConnection connection_;
    SystemLog& log_;
    int callTimeLimitMilliseconds_;
    QDBusServiceWatcher shellWatcher_;
    std::string displayName_;
    // Carried by every call, so that the extension answers Velvane alone.
    std::string token_;
    ChangeHandler changed_;
    bool stale_ = true;
    ShellReachability reachability_ = ShellReachability::unknown;
    std::vector<CompositorWindow> windows_;
    std::optional<std::uint64_t> active_;
    // The Shell runs the extension it loaded at its start until it starts again: one of an
    // earlier Velvane may not know MinimizeAll yet.
    bool minimizeAllUnknown_ = false;
};

// The windows of the GNOME Shell session Velvane runs in, over the session bus; needs the Qt
// application object. Its log gets the line that says the extension is missing.
std::unique_ptr<CompositorWindows> makeGnomeShellWindows(SystemLog& log);

}  // namespace velvane
