#include "core/PreferencesCodec.h"

#include <nlohmann/json.hpp>

namespace velvane::PreferencesCodec {

namespace {

using nlohmann::json;

// Reads the members of one JSON object into fields. A member that is missing or null leaves the
// field at its default; a member of the wrong shape marks the whole document as malformed.
class MemberReader {
  public:
    explicit MemberReader(const json& object) : object_(object) {}

    bool malformed() const { return malformed_; }

    void read(const char* key, bool& field) {
        if (const json* value = member(key); value && expect(value->is_boolean())) {
            field = value->get<bool>();
        }
    }

    void read(const char* key, std::optional<std::string>& field) {
        if (const json* value = member(key); value && expect(value->is_string())) {
            field = value->get<std::string>();
        }
    }

    template <typename Enum>
    void readRawValue(const char* key, Enum& field) {
        const json* value = member(key);
        if (value == nullptr || !expect(value->is_string())) {
            return;
        }
        const auto parsed = fromRawValue<Enum>(value->get_ref<const std::string&>());
        if (expect(parsed.has_value())) {
            field = *parsed;
        }
    }

    void read(const char* key, std::vector<std::string>& field) {
        const json* value = member(key);
        if (value == nullptr || !expect(value->is_array())) {
            return;
        }
        std::vector<std::string> items;
        for (const json& item : *value) {
            if (!expect(item.is_string())) {
                return;
            }
            items.push_back(item.get<std::string>());
        }
        field = std::move(items);
    }

    void read(const char* key, std::vector<TargetApp>& field) {
        const json* value = member(key);
        if (value == nullptr || !expect(value->is_array())) {
            return;
        }
        std::vector<TargetApp> apps;
        for (const json& item : *value) {
            const auto app = targetApp(item);
            if (!expect(app.has_value())) {
                return;
            }
            apps.push_back(*app);
        }
        field = std::move(apps);
    }

  private:
    static std::optional<TargetApp> targetApp(const json& item) {
        if (!item.is_object()) {
            return std::nullopt;
        }
        const auto bundleID = item.find("bundleID");
        const auto displayName = item.find("displayName");
        if (bundleID == item.end() || displayName == item.end() || !bundleID->is_string() ||
            !displayName->is_string()) {
            return std::nullopt;
        }
        return TargetApp{bundleID->get<std::string>(), displayName->get<std::string>()};
    }

    const json* member(const char* key) const {
        const auto found = object_.find(key);
        if (found == object_.end() || found->is_null()) {
            return nullptr;
        }
        return &*found;
    }

    bool expect(bool wellFormed) {
        malformed_ = malformed_ || !wellFormed;
        return wellFormed;
    }

    const json& object_;
    bool malformed_ = false;
};

nlohmann::ordered_json targetAppsJson(const std::vector<TargetApp>& apps) {
    auto array = nlohmann::ordered_json::array();
    for (const TargetApp& app : apps) {
        array.push_back({{"bundleID", app.bundleID}, {"displayName", app.displayName}});
    }
    return array;
}

template <typename Enum>
std::string rawValueText(Enum value) {
    return std::string(rawValue(value));
}

}  // namespace

std::optional<Preferences> decode(std::string_view document) {
    // The parser stops at a NUL byte as at the end of the text, which would accept whatever
    // follows it; JSON text never holds one.
    if (document.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const json root = json::parse(document.begin(), document.end(), nullptr,
                                  /*allow_exceptions=*/false);
    if (!root.is_object()) {
        return std::nullopt;
    }
    Preferences preferences;
    MemberReader reader(root);
    reader.read("targetApps", preferences.targetApps);
    reader.read("autoDetectEnabled", preferences.autoDetectEnabled);
    reader.readRawValue("autoDetectMode", preferences.autoDetectMode);
    reader.read("triggerBundleIDs", preferences.triggerBundleIDs);
    reader.readRawValue("language", preferences.language);
    reader.read("showCameraPreview", preferences.showCameraPreview);
    reader.read("selectedCameraID", preferences.selectedCameraID);
    reader.read("showMicrophoneCheck", preferences.showMicrophoneCheck);
    reader.read("selectedMicrophoneID", preferences.selectedMicrophoneID);
    reader.readRawValue("microphoneTestMode", preferences.microphoneTestMode);
    reader.read("checkDesktopFiles", preferences.checkDesktopFiles);
    reader.read("hideFinderWithFixEverything", preferences.hideFinderWithFixEverything);
    reader.read("checkNotifications", preferences.checkNotifications);
    reader.read("notificationsMarkedHandled", preferences.notificationsMarkedHandled);
    reader.read("showEmbarrassmentScore", preferences.showEmbarrassmentScore);
    reader.read("runTestShareModeOnOpen", preferences.runTestShareModeOnOpen);
    reader.read("launchAtLogin", preferences.launchAtLogin);
    reader.read("hasOnboarded", preferences.hasOnboarded);
    if (reader.malformed()) {
        return std::nullopt;
    }
    return preferences;
}

std::optional<std::string> encode(const Preferences& preferences) {
    nlohmann::ordered_json root;
    root["targetApps"] = targetAppsJson(preferences.targetApps);
    root["autoDetectEnabled"] = preferences.autoDetectEnabled;
    root["autoDetectMode"] = rawValueText(preferences.autoDetectMode);
    root["triggerBundleIDs"] = preferences.triggerBundleIDs;
    root["language"] = rawValueText(preferences.language);
    root["showCameraPreview"] = preferences.showCameraPreview;
    if (preferences.selectedCameraID) {
        root["selectedCameraID"] = *preferences.selectedCameraID;
    }
    root["showMicrophoneCheck"] = preferences.showMicrophoneCheck;
    if (preferences.selectedMicrophoneID) {
        root["selectedMicrophoneID"] = *preferences.selectedMicrophoneID;
    }
    root["microphoneTestMode"] = rawValueText(preferences.microphoneTestMode);
    root["checkDesktopFiles"] = preferences.checkDesktopFiles;
    root["hideFinderWithFixEverything"] = preferences.hideFinderWithFixEverything;
    root["checkNotifications"] = preferences.checkNotifications;
    root["notificationsMarkedHandled"] = preferences.notificationsMarkedHandled;
    root["showEmbarrassmentScore"] = preferences.showEmbarrassmentScore;
    root["runTestShareModeOnOpen"] = preferences.runTestShareModeOnOpen;
    root["launchAtLogin"] = preferences.launchAtLogin;
    root["hasOnboarded"] = preferences.hasOnboarded;
    try {
        return root.dump();
    } catch (const nlohmann::json::type_error&) {
        // Text that is not valid UTF-8 cannot be written as JSON.
        return std::nullopt;
    }
}

}  // namespace velvane::PreferencesCodec
