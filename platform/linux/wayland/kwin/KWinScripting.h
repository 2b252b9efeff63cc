#pragma once

#include <QDBusConnection>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

namespace velvane {

// KWin's scripting service on the session bus (org.kde.KWin, /Scripting): loading a script
// file under a name, starting it, unloading it. Each call waits a short time at most.
class KWinScripting {
  public:
    static constexpr const char* serviceName = "org.kde.KWin";
    static constexpr int callTimeLimitMilliseconds = 3000;

    explicit KWinScripting(QDBusConnection bus) : bus_(std::move(bus)) {}

    // KWin's unique bus name; empty when KWin is not on the bus.
    QString owner() const;
    // Unloads a script of that name first, then loads and starts the file. Returns what went
    // wrong: an unreadable file or KWin's refusal. KWin runs the script later, and drops it
    // when it fails.
    std::optional<std::string> load(const std::filesystem::path& file, const QString& name);
    // Whether a script of that name is loaded (and has not failed).
    bool isLoaded(const QString& name);
    void unload(const QString& name);

  private:
    std::optional<std::string> call(const QString& method, const QVariantList& arguments,
                                    QVariant* answer = nullptr);

    QDBusConnection bus_;
};

}  // namespace velvane
