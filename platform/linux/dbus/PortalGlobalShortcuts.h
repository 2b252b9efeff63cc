#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>
#include <map>
#include <string>
#include <string_view>

#include "core/DefaultsDatabase.h"
#include "platform/GlobalShortcutService.h"
#include "platform/SystemLog.h"
#include "platform/linux/xdg/RecordedShortcutsFile.h"

namespace velvane {

// Global shortcuts through the desktop's org.freedesktop.portal.GlobalShortcuts portal, for a
// Wayland session whose desktop offers it (KDE Plasma). The shortcuts with a combination go to
// the portal in the `shortcuts` option of CreateSession, each with its combination as the
// preferred trigger: KDE's portal takes them only there, so every change of a combination
// closes the session and opens a new one. The portal's Activated (on press) and Deactivated (on
// release) of this session run the key-down and key-up handlers. When the portal is absent or
// refuses the session, the log says so once and every combination fails as unavailable. The
// user's choices are kept in the store under "shortcuts.json", as on X11.
class PortalGlobalShortcuts : public QObject, protected QDBusContext, public GlobalShortcutService {
    Q_OBJECT

  public:
    static constexpr int callTimeLimitMilliseconds = 5000;

    // `store` and `log` must outlive the service.
    PortalGlobalShortcuts(QDBusConnection bus, DefaultsDatabase& store, SystemLog& log);
    PortalGlobalShortcuts(const PortalGlobalShortcuts&) = delete;
    PortalGlobalShortcuts& operator=(const PortalGlobalShortcuts&) = delete;
    // Closes the session.
    ~PortalGlobalShortcuts() override;

    void define(const std::string& name, const KeyCombination& defaultCombination) override;
    void onKeyDown(const std::string& name, Handler handler) override;
    void onKeyUp(const std::string& name, Handler handler) override;
    void onFailure(FailureHandler handler) override;
    void record(const std::string& name, const KeyCombination& combination) override;
    void clear(const std::string& name) override;
    std::optional<KeyCombination> combination(const std::string& name) const override;
    std::string displayText(const std::string& name) const override;
    std::optional<ShortcutFailure> failure(const std::string& name) const override;

    // Whether the portal has given a session for the shortcuts now defined.
    bool inForce() const { return !session_.isEmpty() && !pending_; }
    // The token of the latest session, by which KDE groups its shortcuts.
    std::string sessionToken() const { return sessionToken_.toStdString(); }

  private Q_SLOTS:
    void onSessionResponse(uint response, const QVariantMap& results);
    void onActivated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp,
                     const QVariantMap& options);
    void onDeactivated(const QDBusObjectPath& session, const QString& shortcut,
                       qulonglong timestamp, const QVariantMap& options);

  private:
    struct Shortcut {
        bool defined = false;
        KeyCombination defaultCombination;
        Handler keyDown;
        Handler keyUp;
        bool held = false;
        std::optional<ShortcutFailure> failure;
    };

    void change(const std::string& name, const std::optional<KeyCombination>& combination);
    void scheduleSession();
    void openSession();
    void closeSession();
    QVariant shortcutList() const;
    void failAll(const std::string& reason);
    bool fromThisSession(const QDBusObjectPath& session) const;

    QDBusConnection bus_;
    SystemLog& log_;
    RecordedShortcutsFile recorded_;
    std::map<std::string, Shortcut, std::less<>> shortcuts_;
    FailureHandler onFailure_;
    QString session_;
    QString sessionToken_;
    // The portal's unique bus name, which answered for the session.
    QString portal_;
    QString requestPath_;
    int requests_ = 0;
    bool scheduled_ = false;
    bool pending_ = false;
};

}  // namespace velvane
