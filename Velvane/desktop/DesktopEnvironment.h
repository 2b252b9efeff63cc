#pragma once

#include <string_view>

namespace velvane {

// The desktop environments whose desktop icons Velvane knows how to switch.
enum class DesktopEnvironment { xfce, mate, cinnamon, other };

// The first known desktop in an XDG_CURRENT_DESKTOP value (a colon-separated list, matched
// without regard to case); `other` when none is known.
DesktopEnvironment desktopEnvironmentFrom(std::string_view xdgCurrentDesktop);

// The desktop this session runs, from $XDG_CURRENT_DESKTOP.
DesktopEnvironment currentDesktopEnvironment();

}  // namespace velvane
