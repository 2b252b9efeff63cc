#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <string>
#include <unordered_set>

#include <QtQml/qqmlregistration.h>

#include "Velvane/panel/PreferenceBinding.h"
#include "Velvane/privacy/CatalogEntry.h"
#include "core/Localizer.h"
#include "core/PreferencesStore.h"
#include "platform/LoginItems.h"
#include "platform/SettingsLinks.h"
#include "platform/SystemLog.h"

namespace velvane {

// The settings window's copy of the user's record, written back at every change. Other writers
// (the panel's editor, its camera switch, the end of onboarding) may change the stored record
// meanwhile: each change therefore applies its one field to the record as it is stored now, so
// it never undoes theirs, and the copy follows what was saved.
class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the settings' model.")
    Q_PROPERTY(QString lang READ qmlLang NOTIFY prefsChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY prefsChanged)
    // The choice's raw value: "system" follows the system's language.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY prefsChanged)
    // The language picker's options in order, each a map of its value (raw value) and name.
    Q_PROPERTY(QVariantList languageOptions READ languageOptions NOTIFY prefsChanged)
    // The chosen language's place among the options.
    Q_PROPERTY(int languageIndex READ languageIndex WRITE setLanguageIndex NOTIFY prefsChanged)
    Q_PROPERTY(bool showEmbarrassmentScore READ showEmbarrassmentScore WRITE
                   setShowEmbarrassmentScore NOTIFY prefsChanged)
    Q_PROPERTY(bool runTestShareModeOnOpen READ runTestShareModeOnOpen WRITE
                   setRunTestShareModeOnOpen NOTIFY prefsChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY prefsChanged)
    Q_PROPERTY(bool autoDetectEnabled READ autoDetectEnabled WRITE setAutoDetectEnabled NOTIFY
                   prefsChanged)
    Q_PROPERTY(bool showCameraPreview READ showCameraPreview WRITE setShowCameraPreview NOTIFY
                   prefsChanged)
    Q_PROPERTY(bool showMicrophoneCheck READ showMicrophoneCheck WRITE setShowMicrophoneCheck NOTIFY
                   prefsChanged)
    // The mode's raw value.
    Q_PROPERTY(QString microphoneTestMode READ microphoneTestMode WRITE setMicrophoneTestMode NOTIFY
                   prefsChanged)
    // The test mode picker's options in order, each a map of its value (raw value) and name.
    Q_PROPERTY(
        QVariantList microphoneTestModeOptions READ microphoneTestModeOptions NOTIFY prefsChanged)
    Q_PROPERTY(int microphoneTestModeIndex READ microphoneTestModeIndex WRITE
                   setMicrophoneTestModeIndex NOTIFY prefsChanged)
    Q_PROPERTY(bool checkNotifications READ checkNotifications WRITE setCheckNotifications NOTIFY
                   prefsChanged)
    Q_PROPERTY(bool notificationsMarkedHandled READ notificationsMarkedHandled WRITE
                   setNotificationsMarkedHandled NOTIFY prefsChanged)
    // Empty for the default camera, which is stored as no identifier.
    Q_PROPERTY(QString selectedCameraID READ selectedCameraID WRITE setSelectedCameraID NOTIFY
                   prefsChanged)

  public:
    // `loginItems` and `log` may be none: then launch at login only records the choice.
    // `settingsLinks` may be none: then the Focus settings open nothing.
    SettingsModel(PreferencesStore& store, LoginItems* loginItems, SystemLog* log,
                  SettingsLinks* settingsLinks = nullptr, QObject* parent = nullptr);

    const Preferences& prefs() const { return prefs_; }
    // The language of every text of the window.
    std::string lang() const;

    template <typename Value>
    PreferenceBinding<Value> binding(Value Preferences::*field) {
        return {[this, field] { return prefs_.*field; },
                [this, field](Value value) {
                    change([&](Preferences& stored) { stored.*field = std::move(value); });
                }};
    }

    // Adds the application to the private ones at the end, or removes its first entry.
    void toggle(const CatalogEntry& entry);
    bool isSelected(const CatalogEntry& entry) const;
    // Records the choice and asks the login-item service; a failure is logged, and the choice
    // stays as requested.
    void setLaunchAtLogin(bool on);
    // Takes the record as it is stored now, for when another writer may have changed it.
    void reload();

    bool rightToLeft() const { return lang() == "ar"; }
    QString language() const;
    void setLanguage(const QString& rawValue);
    QVariantList languageOptions() const;
    int languageIndex() const { return static_cast<int>(prefs_.language); }
    void setLanguageIndex(int index);
    bool showEmbarrassmentScore() const { return prefs_.showEmbarrassmentScore; }
    void setShowEmbarrassmentScore(bool on);
    bool runTestShareModeOnOpen() const { return prefs_.runTestShareModeOnOpen; }
    void setRunTestShareModeOnOpen(bool on);
    bool launchAtLogin() const { return prefs_.launchAtLogin; }
    bool autoDetectEnabled() const { return prefs_.autoDetectEnabled; }
    void setAutoDetectEnabled(bool on);
    bool showCameraPreview() const { return prefs_.showCameraPreview; }
    void setShowCameraPreview(bool on);
    bool showMicrophoneCheck() const { return prefs_.showMicrophoneCheck; }
    void setShowMicrophoneCheck(bool on);
    QString microphoneTestMode() const;
    void setMicrophoneTestMode(const QString& rawValue);
    QVariantList microphoneTestModeOptions() const;
    int microphoneTestModeIndex() const { return static_cast<int>(prefs_.microphoneTestMode); }
    void setMicrophoneTestModeIndex(int index);
    bool checkNotifications() const { return prefs_.checkNotifications; }
    void setCheckNotifications(bool on);
    bool notificationsMarkedHandled() const { return prefs_.notificationsMarkedHandled; }
    void setNotificationsMarkedHandled(bool on);
    QString selectedCameraID() const;
    void setSelectedCameraID(const QString& cameraID);

    // The text of the key named `keyName` in the window's language; the name itself when no
    // key has it.
    Q_INVOKABLE QString text(const QString& keyName) const;
    // The same in `lang`, so that a view's binding follows the language.
    Q_INVOKABLE QString localized(const QString& keyName, const QString& lang) const;
    Q_INVOKABLE void openFocusSettings();

  signals:
    void prefsChanged();

  private:
    QString qmlLang() const { return QString::fromStdString(lang()); }
    void change(const std::function<void(Preferences&)>& edit);
    void adopt(Preferences stored);
    template <typename Value>
    void set(Value Preferences::*field, Value value) {
        if (prefs_.*field != value) {
            binding(field).set(std::move(value));
        }
    }

    PreferencesStore& store_;
    LoginItems* loginItems_;
    SystemLog* log_;
    SettingsLinks* settingsLinks_;
    Localizer loc_;
    Preferences prefs_;
    // The identifiers of prefs_'s private applications, so that a row asks in constant time.
    std::unordered_set<std::string> selectedIDs_;
};

}  // namespace velvane
