#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include <QtQml/qqmlregistration.h>

#include "Velvane/panel/PreferenceBinding.h"
#include "Velvane/privacy/CatalogEntry.h"
#include "core/Localizer.h"
#include "core/PreferencesStore.h"
#include "platform/LoginItems.h"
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

  public:
    // `loginItems` and `log` may be none: then launch at login only records the choice.
    SettingsModel(PreferencesStore& store, LoginItems* loginItems, SystemLog* log,
                  QObject* parent = nullptr);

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

  signals:
    void prefsChanged();

  private:
    QString qmlLang() const { return QString::fromStdString(lang()); }
    void change(const std::function<void(Preferences&)>& edit);

    PreferencesStore& store_;
    LoginItems* loginItems_;
    SystemLog* log_;
    Preferences prefs_;
};

}  // namespace velvane
