#pragma once

namespace velvane::SettingsAddresses {

inline constexpr const char* focus = "x-apple.systempreferences:com.apple.Focus-Settings.extension";
inline constexpr const char* privacyAndSecurity =
    "x-apple.systempreferences:com.apple.preference.security";
inline constexpr const char* cameraPrivacy =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Camera";

}  // namespace velvane::SettingsAddresses
