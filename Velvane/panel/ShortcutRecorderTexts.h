#pragma once

#include <string_view>

namespace velvane {

// The shortcut recorder's own texts in one of the eight UI languages.
struct ShortcutRecorderTexts {
    // Shown in the field while it waits for a combination.
    std::string_view prompt;
    // Shown in the field while the shortcut has no combination.
    std::string_view none;
    // Why a recorded combination was refused: another program holds it.
    std::string_view heldByAnotherProgram;
    // Why a recorded combination was refused: the keyboard has no such key.
    std::string_view keyNotOnKeyboard;

    // The texts of `lang` ("en", "es", "zh", "hi", "ar", "pt", "fr", "ru"); English for any
    // other code.
    static const ShortcutRecorderTexts& forLanguage(std::string_view lang);
};

}  // namespace velvane
