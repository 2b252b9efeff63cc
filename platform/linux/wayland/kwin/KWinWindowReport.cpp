/*
 * Reads the script's JSON into a report without letting malformed text throw. The document and its
 * window list must have the right shape, or there is no report at all; the fields of a window
 * other than its ID fall back to defaults.
 */
#include "platform/linux/wayland/kwin/KWinWindowReport.h"

#include <nlohmann/json.hpp>

namespace velvane {

namespace {

using Json = nlohmann::json;

std::string text(const Json& object, const char* key) {
    // The type is checked before get, which throws on a mismatch. A missing key and a number both
    // give an empty string.
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool flag(const Json& object, const char* key, bool fallback) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

std::int64_t processID(const Json& object) {
    const auto found = object.find("pid");
    // A pid written as 42.0 is a float to the parser and gives 0, as do a missing and a negative
    // one.
    if (found == object.end() || !found->is_number_integer()) {
        return 0;
    }
    const auto value = found->get<std::int64_t>();
    return value > 0 ? value : 0;
}

std::optional<KWinReportedWindow> window(const Json& object) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    KWinReportedWindow window;
    window.id = text(object, "id");
    if (window.id.empty()) {
        return std::nullopt;
    }
    window.x11 = flag(object, "x11", false);
    window.resourceClass = text(object, "resourceClass");
    window.resourceName = text(object, "resourceName");
    window.desktopFileName = text(object, "desktopFileName");
    window.processID = processID(object);
    window.minimized = flag(object, "minimized", false);
    // A window that does not say otherwise is a normal one, so this fallback is true unlike the
    // others.
    window.normal = flag(object, "normal", true);
    window.transientFor = text(object, "transientFor");
    window.caption = text(object, "caption");
    return window;
}

}  // namespace

std::optional<KWinWindowReport> KWinWindowReport::fromJson(std::string_view json) {
    const Json document = Json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    const auto windows = document.find("windows");
    if (windows == document.end() || !windows->is_array()) {
        return std::nullopt;
    }
    KWinWindowReport report;
    for (const Json& entry : *windows) {
        auto parsed = window(entry);
        // One bad entry voids the whole report, so the caller keeps its former list instead of a
        // partial one.
        if (!parsed) {
            return std::nullopt;
        }
        report.windows.push_back(std::move(*parsed));
    }
    report.active = text(document, "active");
    return report;
}

}  // namespace velvane
