#include "platform/linux/xdg/DesktopEntryLocale.h"

#include <array>
#include <cstdlib>

namespace velvane {

namespace {

// Removes and returns the part of `text` from the first `separator` on, without the separator.
std::string_view takeSuffix(std::string_view& text, char separator) {
    const auto position = text.find(separator);
    if (position == std::string_view::npos) {
        return {};
    }
    std::string_view suffix = text.substr(position + 1);
    text = text.substr(0, position);
    return suffix;
}

}  // namespace

DesktopEntryLocale DesktopEntryLocale::parse(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX") {
        return {};
    }
    DesktopEntryLocale locale;
    locale.modifier = std::string(takeSuffix(name, '@'));
    takeSuffix(name, '.');
    locale.country = std::string(takeSuffix(name, '_'));
    locale.language = std::string(name);
    if (locale.language.empty() || locale.language == "C" || locale.language == "POSIX") {
        return {};
    }
    return locale;
}

DesktopEntryLocale DesktopEntryLocale::fromEnvironment() {
    constexpr std::array variables{"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return parse(value);
        }
    }
    return {};
}

std::vector<std::string> DesktopEntryLocale::candidates() const {
    if (language.empty()) {
        return {};
    }
    std::vector<std::string> result;
    if (!country.empty() && !modifier.empty()) {
        result.push_back(language + "_" + country + "@" + modifier);
    }
    if (!country.empty()) {
        result.push_back(language + "_" + country);
    }
    if (!modifier.empty()) {
        result.push_back(language + "@" + modifier);
    }
    result.push_back(language);
    return result;
}

}  // namespace velvane
