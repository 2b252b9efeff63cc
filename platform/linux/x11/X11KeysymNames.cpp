#include "platform/linux/x11/X11KeysymNames.h"

#include <array>
#include <charconv>
#include <utility>

#include <X11/keysym.h>

namespace velvane::X11KeysymNames {

namespace {

constexpr int kLastFunctionKey = 35;

constexpr std::array<std::pair<std::string_view, xcb_keysym_t>, 45> kNamedKeys{{
    {"space", XK_space},
    {"Return", XK_Return},
    {"Escape", XK_Escape},
    {"Tab", XK_Tab},
    {"BackSpace", XK_BackSpace},
    {"Delete", XK_Delete},
    {"Insert", XK_Insert},
    {"Home", XK_Home},
    {"End", XK_End},
    {"Prior", XK_Prior},
    {"Page_Up", XK_Page_Up},
    {"Next", XK_Next},
    {"Page_Down", XK_Page_Down},
    {"Left", XK_Left},
    {"Up", XK_Up},
    {"Right", XK_Right},
    {"Down", XK_Down},
    {"Print", XK_Print},
    {"Pause", XK_Pause},
    {"Scroll_Lock", XK_Scroll_Lock},
    {"Menu", XK_Menu},
    {"minus", XK_minus},
    {"equal", XK_equal},
    {"comma", XK_comma},
    {"period", XK_period},
    {"slash", XK_slash},
    {"backslash", XK_backslash},
    {"semicolon", XK_semicolon},
    {"apostrophe", XK_apostrophe},
    {"grave", XK_grave},
    {"bracketleft", XK_bracketleft},
    {"bracketright", XK_bracketright},
    {"KP_0", XK_KP_0},
    {"KP_1", XK_KP_1},
    {"KP_2", XK_KP_2},
    {"KP_3", XK_KP_3},
    {"KP_4", XK_KP_4},
    {"KP_5", XK_KP_5},
    {"KP_6", XK_KP_6},
    {"KP_7", XK_KP_7},
    {"KP_8", XK_KP_8},
    {"KP_9", XK_KP_9},
    {"KP_Add", XK_KP_Add},
    {"KP_Subtract", XK_KP_Subtract},
    {"KP_Enter", XK_KP_Enter},
}};

// Latin letters and digits have the keysym of their character.
std::optional<xcb_keysym_t> letterOrDigit(char character) {
    if (character >= 'A' && character <= 'Z') {
        return static_cast<xcb_keysym_t>(character - 'A' + 'a');
    }
    if ((character >= 'a' && character <= 'z') || (character >= '0' && character <= '9')) {
        return static_cast<xcb_keysym_t>(character);
    }
    return std::nullopt;
}

std::optional<xcb_keysym_t> functionKey(std::string_view name) {
    if (name.size() < 2 || name.front() != 'F' || name[1] == '0') {
        return std::nullopt;
    }
    int number = 0;
    const char* end = name.data() + name.size();
    if (std::from_chars(name.data() + 1, end, number).ptr != end || number < 1 ||
        number > kLastFunctionKey) {
        return std::nullopt;
    }
    return static_cast<xcb_keysym_t>(XK_F1 + number - 1);
}

}  // namespace

std::optional<xcb_keysym_t> keysym(std::string_view name) {
    if (name.size() == 1) {
        return letterOrDigit(name.front());
    }
    if (const auto function = functionKey(name)) {
        return function;
    }
    for (const auto& [keyName, value] : kNamedKeys) {
        if (keyName == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace velvane::X11KeysymNames
