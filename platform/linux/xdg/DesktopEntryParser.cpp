#include "platform/linux/xdg/DesktopEntryParser.h"

#include <algorithm>

namespace velvane {

namespace {

constexpr std::string_view kGroup = "Desktop Entry";
constexpr std::string_view kWhitespace = " \t";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kWhitespace);
    return text.substr(first, last - first + 1);
}

bool isKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isLocaleCharacter(char c) {
    return isKeyCharacter(c) || c == '_' || c == '.' || c == '@';
}

bool allOf(std::string_view text, bool (*predicate)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), predicate);
}

// Splits "Name[de_CH]" into ("Name", "de_CH") and "Name" into ("Name", ""); none when malformed.
std::optional<std::pair<std::string_view, std::string_view>> splitKey(std::string_view key) {
    const auto open = key.find('[');
    if (open == std::string_view::npos) {
        return allOf(key, isKeyCharacter) ? std::optional(std::pair(key, std::string_view()))
                                          : std::nullopt;
    }
    if (key.back() != ']') {
        return std::nullopt;
    }
    const std::string_view base = key.substr(0, open);
    const std::string_view locale = key.substr(open + 1, key.size() - open - 2);
    if (!allOf(base, isKeyCharacter) || !allOf(locale, isLocaleCharacter)) {
        return std::nullopt;
    }
    return std::pair(base, locale);
}

// Resolves the escapes of string values; an unknown escape is kept as written.
std::string unescaped(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                result += ' ';
                break;
            case 'n':
                result += '\n';
                break;
            case 't':
                result += '\t';
                break;
            case 'r':
                result += '\r';
                break;
            case '\\':
                result += '\\';
                break;
            default:
                result += '\\';
                result += value[i];
        }
    }
    return result;
}

void setBoolean(bool& field, std::string_view value) {
    if (value == "true") {
        field = true;
    } else if (value == "false") {
        field = false;
    }
}

}  // namespace

void DesktopEntryParser::line(std::string_view text) {
    text = trimmed(text);
    if (text.empty() || text.front() == '#') {
        return;
    }
    if (text.front() == '[' && text.back() == ']') {
        const std::string_view group = text.substr(1, text.size() - 2);
        inGroup_ = group == kGroup;
        sawGroup_ = sawGroup_ || inGroup_;
        return;
    }
    const auto equals = text.find('=');
    if (!inGroup_ || equals == std::string_view::npos) {
        return;
    }
    const auto key = splitKey(trimmed(text.substr(0, equals)));
    if (key) {
        pair(key->first, key->second, trimmed(text.substr(equals + 1)));
    }
}

std::optional<DesktopEntry> DesktopEntryParser::result() const {
    return sawGroup_ ? std::optional(entry_) : std::nullopt;
}

void DesktopEntryParser::pair(std::string_view key, std::string_view locale,
                              std::string_view value) {
    std::string fullKey = std::string(key) + "[" + std::string(locale) + "]";
    if (!seen_.insert(std::move(fullKey)).second) {
        return;  // The first occurrence of a key counts.
    }
    if (key == "Name") {
        entry_.names.emplace(locale, unescaped(value));
    } else if (!locale.empty()) {
        return;
    } else if (key == "Type") {
        entry_.type = unescaped(value);
    } else if (key == "Icon") {
        entry_.icon = unescaped(value);
    } else if (key == "StartupWMClass") {
        entry_.startupWMClass = unescaped(value);
    } else if (key == "NoDisplay") {
        setBoolean(entry_.noDisplay, value);
    } else if (key == "Hidden") {
        setBoolean(entry_.hidden, value);
    }
}

}  // namespace velvane
