#include "platform/linux/xdg/XdgCurrentDesktop.h"

#include <algorithm>
#include <cctype>

namespace velvane::XdgCurrentDesktop {

std::vector<std::string> names(std::string_view value) {
    std::vector<std::string> names;
    while (!value.empty()) {
        const auto end = value.find(':');
        const std::string_view name = value.substr(0, end);
        if (!name.empty()) {
            names.push_back(lowerCased(std::string(name)));
        }
        value = end == std::string_view::npos ? std::string_view() : value.substr(end + 1);
    }
    return names;
}

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace velvane::XdgCurrentDesktop
