#include "platform/linux/pipewire/ScreenCastNodeRule.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <pipewire/keys.h>

namespace velvane::ScreenCastNodeRule {

namespace {

constexpr std::array<std::string_view, 2> kProducerClasses = {"Stream/Output/Video",
                                                              "Video/Source"};
constexpr std::array<std::string_view, 3> kOtherRoles = {"Camera", "Movie", "Music"};

std::string_view property(const spa_dict* properties, const char* key) {
    if (properties == nullptr) {
        return {};
    }
    const char* value = spa_dict_lookup(properties, key);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right,
                              [](char a, char b) { return lowerCase(a) == lowerCase(b); });
}

bool hasOtherRole(const spa_dict* properties) {
    const std::string_view role = property(properties, PW_KEY_MEDIA_ROLE);
    return std::ranges::any_of(
        kOtherRoles, [role](std::string_view other) { return equalIgnoringCase(role, other); });
}

}  // namespace

bool hasProducerClass(const spa_dict* properties) {
    const std::string_view mediaClass = property(properties, PW_KEY_MEDIA_CLASS);
    return std::ranges::find(kProducerClasses, mediaClass) != kProducerClasses.end();
}

bool isProducer(const spa_dict* properties) {
    return hasProducerClass(properties) && property(properties, PW_KEY_DEVICE_API).empty() &&
           !hasOtherRole(properties);
}

}  // namespace velvane::ScreenCastNodeRule
