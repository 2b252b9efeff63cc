#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/SystemLog.h"
#include "platform/linux/wayland/CompositorWindows.h"
#include "platform/linux/wayland/kwin/KWinScriptEndpoint.h"
#include "platform/linux/wayland/kwin/KWinScripting.h"
#include "platform/linux/wayland/kwin/KWinWindowList.h"

namespace velvane {

// KWin's windows through Velvane's KWin script: the script reports the windows and the focus to
// the object this exports on `bus`, and carries out the minimize, show and activate requests
// handed to it. The script calls the bus name app.velvane.Velvane, which `bus` must own. When
// KWin leaves the bus the list is empty; when it comes back the script is loaded again.
class KWinWindows : public CompositorWindows {
  public:
    static constexpr const char* serviceName = "app.velvane.Velvane";
    static constexpr const char* scriptName = "velvane-windows";
    // A script that has not reported this long after its start is asked after.
    static constexpr int firstReportMilliseconds = 2000;

    // `log` must outlive this.
    KWinWindows(QDBusConnection bus, std::filesystem::path script, std::string displayName,
                SystemLog& log);
    KWinWindows(const KWinWindows&) = delete;
    KWinWindows& operator=(const KWinWindows&) = delete;
    // Unloads the script.
    ~KWinWindows() override;

    // True once the loaded script has reported, until KWin goes.
    bool available() override { return loaded_ && reported_; }
    std::vector<CompositorWindow> windows() override { return list_.windows(); }
    std::optional<std::uint64_t> activeWindow() override { return list_.active(); }

    void minimize(std::uint64_t window) override;
    void unminimize(std::uint64_t window) override;
    void activate(std::uint64_t window) override;

    void setChangeHandler(ChangeHandler handler) override { changed_ = std::move(handler); }
    std::string displayName() override { return displayName_; }
    std::string instanceName() override;

  private:
    void load();
    void checkFirstReport();
    void onPollLate();
    bool ownsServiceName() const;
    void request(const char* verb, std::uint64_t window);
    void onReport(const std::string& state);
    void onMissed(const std::string& request);
    void onKWinOwnerChanged(const QString& oldOwner, const QString& newOwner);
    void forgetWindows();
    void notifyChange();

    QDBusConnection bus_;
    std::filesystem::path script_;
    std::string displayName_;
    SystemLog& log_;
    KWinScripting scripting_;
    KWinWindowList list_;
    std::unique_ptr<KWinScriptEndpoint> endpoint_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    QTimer firstReport_;
    ChangeHandler changed_;
    bool loaded_ = false;
    bool reported_ = false;
};

}  // namespace velvane
