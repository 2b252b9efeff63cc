#include "platform/linux/xdg/ShortcutsDocument.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/StrictJson.h"

namespace velvane::ShortcutsDocument {

namespace {

using nlohmann::json;

constexpr const char* kKey = "key";
constexpr const char* kModifiers = "modifiers";

using StrictJson::Malformed;
using StrictJson::member;
using StrictJson::text;

using ModifierField = bool KeyCombination::*;

constexpr std::array<std::pair<std::string_view, ModifierField>, 4> kModifierNames{{
    {"Control", &KeyCombination::control},
    {"Alt", &KeyCombination::alt},
    {"Shift", &KeyCombination::shift},
    {"Super", &KeyCombination::super},
}};

ModifierField modifierNamed(const std::string& name) {
    for (const auto& [modifierName, field] : kModifierNames) {
        if (modifierName == name) {
            return field;
        }
    }
    throw Malformed{};
}

KeyCombination combination(const json& value) {
    if (!value.is_object()) {
        throw Malformed{};
    }
    KeyCombination keys{.key = text(member(value, kKey))};
    if (keys.key.empty()) {
        throw Malformed{};
    }
    const json& modifiers = member(value, kModifiers);
    if (!modifiers.is_array()) {
        throw Malformed{};
    }
    for (const json& modifier : modifiers) {
        bool& held = keys.*modifierNamed(text(modifier));
        if (held) {
            throw Malformed{};
        }
        held = true;
    }
    return keys;
}

json document(const KeyCombination& keys) {
    json modifiers = json::array();
    for (const auto& [name, field] : kModifierNames) {
        if (keys.*field) {
            modifiers.push_back(name);
        }
    }
    return {{kKey, keys.key}, {kModifiers, std::move(modifiers)}};
}

}  // namespace

std::optional<RecordedShortcuts> decode(std::string_view document) {
    const json root = json::parse(document, nullptr, false);
    if (!root.is_object()) {
        return std::nullopt;
    }
    RecordedShortcuts shortcuts;
    try {
        for (const auto& [name, value] : root.items()) {
            shortcuts.emplace(name,
                              value.is_null() ? std::nullopt : std::optional(combination(value)));
        }
    } catch (const Malformed&) {
        return std::nullopt;
    }
    return shortcuts;
}

std::optional<std::string> encode(const RecordedShortcuts& shortcuts) {
    json root = json::object();
    for (const auto& [name, keys] : shortcuts) {
        root[name] = keys ? document(*keys) : json(nullptr);
    }
    try {
        return root.dump(2) + "\n";
    } catch (const json::type_error&) {
        return std::nullopt;
    }
}

}  // namespace velvane::ShortcutsDocument
