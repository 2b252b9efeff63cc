#include "core/PrivacyModeRecordCodec.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/StrictJson.h"

namespace velvane::PrivacyModeRecordCodec {

namespace {

using nlohmann::json;

constexpr int kFormat = 1;

using StrictJson::Malformed;
using StrictJson::member;
using StrictJson::text;

bool flag(const json& value) {
    if (!value.is_boolean()) {
        throw Malformed{};
    }
    return value.get<bool>();
}

std::uint64_t unsignedNumber(const json& value) {
    if (!value.is_number_unsigned()) {
        throw Malformed{};
    }
    return value.get<std::uint64_t>();
}

std::int64_t processID(const json& value) {
    const std::uint64_t number = unsignedNumber(value);
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw Malformed{};
    }
    return static_cast<std::int64_t>(number);
}

const json& array(const json& value) {
    if (!value.is_array()) {
        throw Malformed{};
    }
    return value;
}

const json& object(const json& value) {
    if (!value.is_object()) {
        throw Malformed{};
    }
    return value;
}

HideEngineRecord readEngine(const json& document) {
    HideEngineRecord engine;
    engine.isActive = flag(member(document, "active"));
    for (const json& target : array(member(document, "targets"))) {
        engine.targets.push_back(text(target));
    }
    for (const json& bundleID : array(member(document, "hiddenByUs"))) {
        engine.hiddenByUs.insert(text(bundleID));
    }
    for (const auto& [bundleID, wasHidden] : object(member(document, "previousHidden")).items()) {
        engine.previousHidden[bundleID] = flag(wasHidden);
    }
    return engine;
}

HiddenWindowsRecord readHidden(const json& document) {
    HiddenWindowsRecord hidden;
    for (const auto& [bundleID, windows] : object(member(document, "windows")).items()) {
        std::vector<HiddenWindow>& list = hidden.windows[bundleID];
        for (const json& window : array(windows)) {
            object(window);
            list.push_back(
                {unsignedNumber(member(window, "window")), processID(member(window, "processID"))});
        }
    }
    const json& focused = member(document, "focusedWindow");
    if (!focused.is_null()) {
        hidden.focusedWindow = unsignedNumber(focused);
    }
    return hidden;
}

// Absent in the records of older runs.
std::string optionalText(const json& document, const char* name) {
    const auto found = document.find(name);
    return found == document.end() ? std::string() : text(*found);
}

json windowsJson(const HiddenWindowsRecord& hidden) {
    json windows = json::object();
    for (const auto& [bundleID, list] : hidden.windows) {
        json entries = json::array();
        for (const HiddenWindow& window : list) {
            entries.push_back({{"window", window.window}, {"processID", window.processID}});
        }
        windows[bundleID] = std::move(entries);
    }
    return windows;
}

}  // namespace

std::optional<PrivacyModeRecord> decode(std::string_view document) {
    const json parsed = json::parse(document, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        return std::nullopt;
    }
    try {
        const json& format = member(parsed, "format");
        if (!format.is_number_integer() || format.get<int>() != kFormat) {
            return std::nullopt;
        }
        return PrivacyModeRecord{text(member(parsed, "display")), readEngine(parsed),
                                 readHidden(parsed), optionalText(parsed, "session"),
                                 optionalText(parsed, "windowSystem")};
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

std::optional<std::string> encode(const PrivacyModeRecord& record) {
    json previousHidden = json::object();
    for (const auto& [bundleID, wasHidden] : record.engine.previousHidden) {
        previousHidden[bundleID] = wasHidden;
    }
    const json document = {
        {"format", kFormat},
        {"display", record.display},
        {"session", record.session},
        {"windowSystem", record.windowSystem},
        {"active", record.engine.isActive},
        {"targets", record.engine.targets},
        {"hiddenByUs", record.engine.hiddenByUs},
        {"previousHidden", std::move(previousHidden)},
        {"windows", windowsJson(record.hidden)},
        {"focusedWindow",
         record.hidden.focusedWindow ? json(*record.hidden.focusedWindow) : json(nullptr)},
    };
    try {
        return document.dump();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace velvane::PrivacyModeRecordCodec
