# Checks the doors between the code's folders in the tree at ROOT, by what its sources include:
# - only platform/linux/x11/ includes xcb, only audio/ libpulse and libsndfile, only camera/
#   GStreamer, only camera/ and pipewire/ PipeWire, only dbus/ and the compositor backends
#   that speak D-Bus (wayland/kwin/, wayland/gnome/) QtDBus, only wayland/wlr/ libwayland;
# - nothing under Velvane/ includes a header of platform/linux/ but Velvane/app/, the
#   composition root, and nothing under core/ does;
# - core/ includes no Qt header.
# Headers on the compiler's default path (<xcb/xcb.h>) are caught as well as any other, since
# the check reads the sources instead of compiling them.
# Usage: cmake -DROOT=<folder> -P CheckDoors.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

# Each rule: a regular expression for the header, and the only folders that may include it
# (none: nobody under the checked folders).
set(rules
  "^(xcb/|X11/)|platform/linux/x11/"
  "^(pulse/|sndfile)|platform/linux/audio/"
  "^gst/|platform/linux/camera/"
  "^(pipewire/|spa/)|platform/linux/(camera|pipewire)/"
  "^(QtDBus|QDBus)|platform/linux/(dbus|wayland/kwin|wayland/gnome)/"
  "^wayland-|platform/linux/wayland/wlr/"
)

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/core/*.h" "${ROOT}/core/*.cpp"
  "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp"
  "${ROOT}/Velvane/*.h" "${ROOT}/Velvane/*.cpp")

set(violations "")
foreach(source IN LISTS sources)
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    foreach(rule IN LISTS rules)
      string(REPLACE "|platform" ";platform" parts "${rule}")
      list(GET parts 0 pattern)
      list(GET parts 1 allowed)
      if(header MATCHES "${pattern}" AND NOT source MATCHES "^${allowed}")
        list(APPEND violations "${source}: includes <${header}>, which only ${allowed} may")
      endif()
    endforeach()
    if(header MATCHES "^platform/linux/"
       AND (source MATCHES "^core/" OR (source MATCHES "^Velvane/" AND NOT source MATCHES "^Velvane/app/")))
      list(APPEND violations "${source}: includes \"${header}\", which only Velvane/app/ may")
    endif()
    if(source MATCHES "^core/" AND header MATCHES "^Q")
      list(APPEND violations "${source}: includes <${header}>; the core uses no Qt")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "A door between folders is broken:\n  ${report}")
endif()
