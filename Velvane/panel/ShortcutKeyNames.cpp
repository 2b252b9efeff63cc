#include "Velvane/panel/ShortcutKeyNames.h"

#include <Qt>
#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace velvane::ShortcutKeyNames {

namespace {

constexpr int kLastFunctionKey = 35;

constexpr std::array<std::pair<int, std::string_view>, 33> kNamedKeys{{
    {Qt::Key_Space, "space"},
    {Qt::Key_Return, "Return"},
    {Qt::Key_Enter, "Return"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Tab, "Tab"},
    // Shift with Tab.
    {Qt::Key_Backtab, "Tab"},
    {Qt::Key_Backspace, "BackSpace"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "Page_Up"},
    {Qt::Key_PageDown, "Page_Down"},
    {Qt::Key_Left, "Left"},
    {Qt::Key_Up, "Up"},
    {Qt::Key_Right, "Right"},
    {Qt::Key_Down, "Down"},
    {Qt::Key_Print, "Print"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_ScrollLock, "Scroll_Lock"},
    {Qt::Key_Menu, "Menu"},
    {Qt::Key_Minus, "minus"},
    {Qt::Key_Equal, "equal"},
    {Qt::Key_Comma, "comma"},
    {Qt::Key_Period, "period"},
    {Qt::Key_Slash, "slash"},
    {Qt::Key_Backslash, "backslash"},
    {Qt::Key_Semicolon, "semicolon"},
    {Qt::Key_Apostrophe, "apostrophe"},
    {Qt::Key_QuoteLeft, "grave"},
    {Qt::Key_BracketLeft, "bracketleft"},
    {Qt::Key_BracketRight, "bracketright"},
    // Alt with Print.
    {Qt::Key_SysReq, "Print"},
}};

constexpr std::array<std::pair<int, std::string_view>, 4> kKeypadKeys{{
    {Qt::Key_Plus, "KP_Add"},
    {Qt::Key_Minus, "KP_Subtract"},
    {Qt::Key_Enter, "KP_Enter"},
    {Qt::Key_Return, "KP_Enter"},
}};

constexpr std::array kModifierKeys{
    Qt::Key_Shift,   Qt::Key_Control,  Qt::Key_Alt,     Qt::Key_AltGr,
    Qt::Key_Meta,    Qt::Key_Super_L,  Qt::Key_Super_R, Qt::Key_Hyper_L,
    Qt::Key_Hyper_R, Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_Mode_switch,
};

template <std::size_t count>
std::optional<std::string> lookUp(const std::array<std::pair<int, std::string_view>, count>& table,
                                  int qtKey) {
    for (const auto& [key, name] : table) {
        if (key == qtKey) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

std::optional<std::string> keypadName(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return "KP_" + std::to_string(qtKey - Qt::Key_0);
    }
    return lookUp(kKeypadKeys, qtKey);
}

}  // namespace

std::optional<std::string> keyName(int qtKey, bool keypad) {
    if (keypad) {
        if (auto name = keypadName(qtKey)) {
            return name;
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return std::string(1, static_cast<char>('a' + (qtKey - Qt::Key_A)));
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return std::string(1, static_cast<char>('0' + (qtKey - Qt::Key_0)));
    }
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kLastFunctionKey) {
        // Appended rather than "F" + number: GCC 12 at -O3 warns of an overlap in the latter.
        std::string name = "F";
        name += std::to_string(qtKey - Qt::Key_F1 + 1);
        return name;
    }
    return lookUp(kNamedKeys, qtKey);
}

bool isModifierKey(int qtKey) {
    return std::ranges::find(kModifierKeys, qtKey) != kModifierKeys.end();
}

bool isFunctionKey(const std::string& keyName) {
    if (keyName.size() < 2 || keyName.front() != 'F') {
        return false;
    }
    int number = 0;
    const char* last = keyName.data() + keyName.size();
    const auto [end, error] = std::from_chars(keyName.data() + 1, last, number);
    return error == std::errc() && end == last && number >= 1 && number <= kLastFunctionKey;
}

}  // namespace velvane::ShortcutKeyNames
