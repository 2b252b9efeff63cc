#include "platform/linux/dbus/PortalShortcutTrigger.h"

#include <utility>

namespace velvane {

std::string portalShortcutTrigger(const KeyCombination& combination) {
    std::string trigger;
    const std::pair<bool, const char*> modifiers[] = {{combination.control, "CTRL+"},
                                                      {combination.alt, "ALT+"},
                                                      {combination.shift, "SHIFT+"},
                                                      {combination.super, "LOGO+"}};
    for (const auto& [held, name] : modifiers) {
        if (held) {
            trigger += name;
        }
    }
    return trigger + combination.key;
}

}  // namespace velvane
