#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Readers for documents in which every member must be present and of its shape: each throws
// Malformed on the first one that is not, for the decoder to turn into "no document".
namespace velvane::StrictJson {

struct Malformed {};

inline const nlohmann::json& member(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) {
        throw Malformed{};
    }
    return *found;
}

inline const std::string& text(const nlohmann::json& value) {
    if (!value.is_string()) {
        throw Malformed{};
    }
    return value.get_ref<const std::string&>();
}

}  // namespace velvane::StrictJson
