#pragma once

#include <string>

namespace velvane::SystemLanguage {

// The language code of the user's current locale; "en" when the locale names no language.
std::string code();

}  // namespace velvane::SystemLanguage
