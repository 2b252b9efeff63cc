# velvane_add_room(<target> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
# One folder of the code: a static library named after it, with the folder's sources. Its link
# list is its door: what it may use, and all that its users get through it.
function(velvane_add_room target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  velvane_set_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY VELVANE_ROOMS ${target})
endfunction()

# Fails the configuration when a folder's library links what only another folder may: xcb only
# platform/linux/x11/, libpulse and libsndfile only audio/, GStreamer only camera/, PipeWire
# only camera/ and pipewire/, QtDBus only dbus/ and the compositor backends that speak D-Bus
# (wayland/kwin/, wayland/gnome/), libwayland only wayland/wlr/, and no folder of Velvane/ a
# Linux implementation (the executable, built in Velvane/app/, is the one place that does).
function(velvane_check_room_links)
  set(rules
    "xcb|XCB=VelvaneLinuxX11"
    "pulse|PULSE|sndfile|SNDFILE=VelvaneLinuxAudio"
    "gstreamer|GSTREAMER=VelvaneLinuxCamera"
    "pipewire|PIPEWIRE=VelvaneLinuxCamera|VelvaneLinuxPipeWire"
    "::DBus$=VelvaneLinuxDBus|VelvaneLinuxKWin|VelvaneLinuxGnomeShell"
    "^PkgConfig::WAYLAND|wayland-client=VelvaneLinuxWlr")
  get_property(rooms GLOBAL PROPERTY VELVANE_ROOMS)
  set(violations "")
  foreach(room IN LISTS rooms)
    get_target_property(links ${room} LINK_LIBRARIES)
    get_target_property(folder ${room} SOURCE_DIR)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      foreach(rule IN LISTS rules)
        string(REPLACE "=" ";" parts "${rule}")
        list(GET parts 0 pattern)
        list(GET parts 1 owner)
        if(link MATCHES "${pattern}" AND NOT room MATCHES "^(${owner})$")
          list(APPEND violations "${room} links ${link}, which only ${owner} may")
        endif()
      endforeach()
      if(folder MATCHES "^${PROJECT_SOURCE_DIR}/Velvane/" AND link MATCHES "^VelvaneLinux|^VelvanePlatformLinux$")
        list(APPEND violations "${room} links ${link}, a Linux implementation")
      endif()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " report)
    message(FATAL_ERROR "A door between folders is broken:\n  ${report}")
  endif()
endfunction()

# Checks at every build that no source includes what its folder may not (cmake/CheckDoors.cmake).
function(velvane_check_room_includes)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/core/*.h ${PROJECT_SOURCE_DIR}/core/*.cpp
    ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/platform/*.cpp
    ${PROJECT_SOURCE_DIR}/Velvane/*.h ${PROJECT_SOURCE_DIR}/Velvane/*.cpp)
  set(check ${PROJECT_SOURCE_DIR}/cmake/CheckDoors.cmake)
  set(stamp ${PROJECT_BINARY_DIR}/velvane-doors.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${check}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${check}
    COMMENT "Checking what each folder includes")
  add_custom_target(velvane-doors ALL DEPENDS ${stamp})
endfunction()
