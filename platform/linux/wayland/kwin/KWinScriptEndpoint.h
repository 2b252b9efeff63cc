#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

namespace velvane {

// The object Velvane exports for its KWin script. The script calls Report with the window list
// after each change and Missed for a request whose window had gone; it polls NextRequests,
// whose answer is held until Velvane has requests for it (or sent empty after a while, within
// the script's D-Bus time limit). Calls from any other sender than KWin are ignored.
class KWinScriptEndpoint : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.velvane.Velvane.KWinWindows")

  public:
    static constexpr const char* objectPath = "/app/velvane/Velvane/KWinWindows";
    // An unanswered poll is answered empty after this long; the script polls again at once, so
    // that a script that is gone is missed within a second.
    static constexpr int keepAliveMilliseconds = 800;
    // How long after an answer the script's next poll is due.
    static constexpr int nextPollMilliseconds = 200;
    // Requests that wait this long without a poll, or requests handed over that no poll follows
    // this long, mean the script stopped polling; those handed over are handed over again.
    static constexpr int stallMilliseconds = 3000;

    struct Handlers {
        std::function<void(const std::string& state)> report;
        std::function<void(const std::string& request)> missed;
        std::function<void()> stalled;
        // The next poll is late: the script may have been unloaded.
        std::function<void()> pollLate;
    };

    KWinScriptEndpoint(QDBusConnection bus, Handlers handlers);
    KWinScriptEndpoint(const KWinScriptEndpoint&) = delete;
    KWinScriptEndpoint& operator=(const KWinScriptEndpoint&) = delete;
    ~KWinScriptEndpoint() override;

    // Whether the object is on the bus.
    bool exported() const { return exported_; }
    // Only calls from this unique bus name count from now on; none at all while it is empty.
    void trust(const QString& sender);
    // Hands a request to the script: at once when it is polling, else with its next poll.
    void send(const QString& request);
    // Drops the held poll and the requests not yet handed over.
    void reset();
    // Drops only the held poll, as when the script is loaded again: the requests not yet
    // handed over, and those handed over that no poll has confirmed, go with the new script's
    // first poll.
    void dropPoll();

  public Q_SLOTS:
    void Report(const QString& state, const QDBusMessage& message);
    void Missed(const QString& request, const QDBusMessage& message);
    QStringList NextRequests(const QDBusMessage& message);

  private:
    bool trusted(const QDBusMessage& message) const;
    void answer();
    void onStall();

    QDBusConnection bus_;
    Handlers handlers_;
    bool exported_ = false;
    QString trustedSender_;
    std::optional<QDBusMessage> heldPoll_;
    QStringList waiting_;
    // Handed over with the latest answer; the script's next poll tells they were carried out.
    QStringList inFlight_;
    QTimer keepAlive_;
    QTimer stall_;
    QTimer nextPoll_;
};

}  // namespace velvane
