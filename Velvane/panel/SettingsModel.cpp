#include "Velvane/panel/SettingsModel.h"

#include <algorithm>

#include "Velvane/panel/SystemLanguage.h"

namespace velvane {

namespace {

auto sameApplication(const CatalogEntry& entry) {
    return [&entry](const TargetApp& app) { return app.bundleID == entry.bundleID; };
}

}  // namespace

SettingsModel::SettingsModel(PreferencesStore& store, LoginItems* loginItems, SystemLog* log,
                             QObject* parent)
    : QObject(parent), store_(store), loginItems_(loginItems), log_(log), prefs_(store.load()) {}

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
    return std::any_of(prefs_.targetApps.begin(), prefs_.targetApps.end(), sameApplication(entry));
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

void SettingsModel::change(const std::function<void(Preferences&)>& edit) {
    Preferences stored = store_.load();
    edit(stored);
    store_.save(stored);
    prefs_ = std::move(stored);
    emit prefsChanged();
}

}  // namespace velvane
