#include "Velvane/panel/SettingsModel.h"

#include <QVariantMap>
#include <algorithm>

#include "Velvane/panel/LocalizedText.h"
#include "Velvane/panel/SystemLanguage.h"
#include "Velvane/readiness/NotificationChecker.h"
#include "core/RawValue.h"

namespace velvane {

namespace {

auto sameApplication(const CatalogEntry& entry) {
    return [&entry](const TargetApp& app) { return app.bundleID == entry.bundleID; };
}

QVariantMap option(std::string_view value, const QString& name) {
    return {{QStringLiteral("value"), LocalizedText::fromUtf8(value)},
            {QStringLiteral("name"), name}};
}

}  // namespace

SettingsModel::SettingsModel(PreferencesStore& store, LoginItems* loginItems, SystemLog* log,
                             SettingsLinks* settingsLinks, QObject* parent)
    : QObject(parent),
      store_(store),
      loginItems_(loginItems),
      log_(log),
      settingsLinks_(settingsLinks) {
    adopt(store.load());
}

std::string SettingsModel::lang() const {
    return Localizer::resolve(prefs_.language, SystemLanguage::code());
}

void SettingsModel::toggle(const CatalogEntry& entry) {
    change([&](Preferences& stored) {
        auto& apps = stored.targetApps;
        const auto found = std::find_if(apps.begin(), apps.end(), sameApplication(entry));
        if (found != apps.end()) {
            apps.erase(found);
        } else {
            apps.push_back({entry.bundleID, entry.name});
        }
    });
}

bool SettingsModel::isSelected(const CatalogEntry& entry) const {
    return selectedIDs_.contains(entry.bundleID);
}

void SettingsModel::setLaunchAtLogin(bool on) {
    change([on](Preferences& stored) { stored.launchAtLogin = on; });
    if (loginItems_ == nullptr) {
        return;
    }
    if (const auto error = loginItems_->setEnabled(on); error && log_ != nullptr) {
        log_->write("Velvane SMAppService: " + *error);
    }
}

void SettingsModel::reload() {
    Preferences stored = store_.load();
    if (stored == prefs_) {
        return;
    }
    adopt(std::move(stored));
    emit prefsChanged();
}

QString SettingsModel::language() const {
    return LocalizedText::fromUtf8(rawValue(prefs_.language));
}

// A text that names no language is not a choice, and changes nothing.
void SettingsModel::setLanguage(const QString& raw) {
    if (const auto language = fromRawValue<AppLanguage>(raw.toStdString())) {
        set(&Preferences::language, *language);
    }
}

QVariantList SettingsModel::languageOptions() const {
    QVariantList options;
    const std::string language = lang();
    for (const AppLanguage choice : allCases<AppLanguage>()) {
        options.append(
            option(rawValue(choice), LocalizedText::fromUtf8(loc_.languageName(choice, language))));
    }
    return options;
}

// The options are the cases in their order; a place outside them changes nothing.
void SettingsModel::setLanguageIndex(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < caseCount<AppLanguage>()) {
        set(&Preferences::language, static_cast<AppLanguage>(index));
    }
}

void SettingsModel::setShowEmbarrassmentScore(bool on) {
    set(&Preferences::showEmbarrassmentScore, on);
}

void SettingsModel::setRunTestShareModeOnOpen(bool on) {
    set(&Preferences::runTestShareModeOnOpen, on);
}

void SettingsModel::setAutoDetectEnabled(bool on) {
    set(&Preferences::autoDetectEnabled, on);
}

void SettingsModel::setShowCameraPreview(bool on) {
    set(&Preferences::showCameraPreview, on);
}

void SettingsModel::setShowMicrophoneCheck(bool on) {
    set(&Preferences::showMicrophoneCheck, on);
}

QString SettingsModel::microphoneTestMode() const {
    return LocalizedText::fromUtf8(rawValue(prefs_.microphoneTestMode));
}

void SettingsModel::setMicrophoneTestMode(const QString& raw) {
    if (const auto mode = fromRawValue<MicrophoneTestMode>(raw.toStdString())) {
        set(&Preferences::microphoneTestMode, *mode);
    }
}

QVariantList SettingsModel::microphoneTestModeOptions() const {
    return {
        option(rawValue(MicrophoneTestMode::threeSecondPlayback),
               text(QStringLiteral("micPlayback"))),
        option(rawValue(MicrophoneTestMode::liveMonitor), text(QStringLiteral("micLiveMonitor")))};
}

void SettingsModel::setMicrophoneTestModeIndex(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < caseCount<MicrophoneTestMode>()) {
        set(&Preferences::microphoneTestMode, static_cast<MicrophoneTestMode>(index));
    }
}

void SettingsModel::setCheckNotifications(bool on) {
    set(&Preferences::checkNotifications, on);
}

void SettingsModel::setNotificationsMarkedHandled(bool on) {
    set(&Preferences::notificationsMarkedHandled, on);
}

QString SettingsModel::selectedCameraID() const {
    return QString::fromStdString(prefs_.selectedCameraID.value_or(std::string()));
}

void SettingsModel::setSelectedCameraID(const QString& cameraID) {
    set(&Preferences::selectedCameraID,
        cameraID.isEmpty() ? std::nullopt : std::optional(cameraID.toStdString()));
}

QString SettingsModel::text(const QString& keyName) const {
    return localized(keyName, qmlLang());
}

QString SettingsModel::localized(const QString& keyName, const QString& lang) const {
    return LocalizedText::named(loc_, keyName, lang);
}

void SettingsModel::openFocusSettings() {
    if (settingsLinks_ != nullptr) {
        NotificationChecker::openFocusSettings(*settingsLinks_);
    }
}

void SettingsModel::change(const std::function<void(Preferences&)>& edit) {
    Preferences stored = store_.load();
    edit(stored);
    store_.save(stored);
    adopt(std::move(stored));
    emit prefsChanged();
}

void SettingsModel::adopt(Preferences stored) {
    prefs_ = std::move(stored);
    selectedIDs_.clear();
    for (const TargetApp& app : prefs_.targetApps) {
        selectedIDs_.insert(app.bundleID);
    }
}

}  // namespace velvane
