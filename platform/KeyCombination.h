#pragma once

#include <cctype>
#include <string>
#include <utility>

namespace velvane {

// A key with the modifiers held with it. The key is named as X names its keysyms ("h", "F5",
// "space", "Page_Up"); a letter names its key whatever its case.
struct KeyCombination {
    std::string key = {};
    bool control = false;
    bool alt = false;
    bool shift = false;
    bool super = false;

    bool operator==(const KeyCombination&) const = default;

    // "Ctrl+Alt+Super+H". The modifiers come in GNOME's order (GTK's accelerator labels and the
    // keyboard settings): Shift, Ctrl, Alt, Super. KDE, through Qt, writes "Meta+Ctrl+Alt+Shift";
    // GNOME's order is taken because it names the key Super, as the X keyboard map does. The key
    // is its name with the first letter in upper case and underscores as spaces ("Page Up").
    std::string displayText() const {
        std::string text;
        const std::pair<bool, const char*> modifiers[] = {
            {shift, "Shift+"}, {control, "Ctrl+"}, {alt, "Alt+"}, {super, "Super+"}};
        for (const auto& [held, label] : modifiers) {
            if (held) {
                text += label;
            }
        }
        return text + keyLabel();
    }

  private:
    std::string keyLabel() const {
        std::string label = key;
        for (char& character : label) {
            if (character == '_') {
                character = ' ';
            }
        }
        if (!label.empty()) {
            label.front() =
                static_cast<char>(std::toupper(static_cast<unsigned char>(label.front())));
        }
        return label;
    }
};

}  // namespace velvane
