# Debian packages the project needs, by purpose. Sourced by the scripts in tools/.

# Building the project and its tests and benchmarks.
VELVANE_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  nlohmann-json3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev
  libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev libxcb-xkb-dev libxcb-keysyms1-dev
  help2man
)

# The Debian package: dpkg-shlibdeps and dpkg-buildflags for CPack's package, and what its check
# runs on the package's files (desktop-file-validate, appstreamcli validate, lintian).
VELVANE_PACKAGE_PACKAGES=(dpkg-dev)
VELVANE_PACKAGE_TEST_PACKAGES=(dpkg-dev desktop-file-utils appstream lintian)

# The habits CI checks: the repository's formatting and the QML linter.
VELVANE_CHECK_PACKAGES=(clang-format qt6-declarative-dev-tools qml6-module-qtqml
  qml6-module-qtqml-models)

# The screen-cast watcher's registry listener on libpipewire, and its tests: WirePlumber on a
# private bus, the pulse server and pactl that the harness waits for, pw-cli and SPA's test
# sources and support nodes.
VELVANE_SCREENCAST_PACKAGES=(libpipewire-0.3-dev)
VELVANE_SCREENCAST_TEST_PACKAGES=(dbus-daemon pipewire pipewire-bin wireplumber pipewire-pulse
  pulseaudio-utils libspa-0.2-modules)

# Notices on a private session bus: dunst as a real notification server on a private display.
VELVANE_NOTIFICATION_TEST_PACKAGES=(dbus-daemon dunst xvfb xauth openbox)

# The fuzz targets and the clang sanitizer runtimes.
VELVANE_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Desktop icons through real settings: a private session bus, xfconf, gsettings with a test
# schema, and xfdesktop drawing them (read back with xwd).
VELVANE_DESKTOP_TEST_PACKAGES=(dbus-daemon xfconf libglib2.0-bin xfdesktop4 x11-apps)

# The X11 workspace on a real X server and window manager, with real X clients.
VELVANE_X11_TEST_PACKAGES=(xvfb xauth openbox xterm x11-apps x11-utils xdotool)

# KWin's windows through Velvane's KWin script: a headless KWin with XWayland on a private
# session bus, a native Wayland client (weston-terminal) and an XWayland one (xterm); the
# GlobalShortcuts portal with KDE's backend, and KWin's fake input protocol (its definition in
# plasma-wayland-protocols, the client code made by wayland-scanner) to press the keys.
VELVANE_KWIN_TEST_PACKAGES=(kwin-wayland xwayland dbus-daemon weston xterm xdg-desktop-portal
  xdg-desktop-portal-kde plasma-wayland-protocols libwayland-dev libwayland-bin)

# The wlroots foreign-toplevel backend: libwayland's client library, and wayland-scanner to make
# the protocol's client code from its XML at build time.
VELVANE_WLR_PACKAGES=(libwayland-dev libwayland-bin)

# sway's windows on a headless sway with XWayland, run in a user namespace of its own when the
# tests run as root (unshare); weston-terminal and xterm as a native Wayland and an XWayland
# client.
VELVANE_SWAY_TEST_PACKAGES=(sway xwayland util-linux weston xterm dbus-daemon)

# The tray icon, the popover, running once per session and watching the pointer on X11.
VELVANE_SHELL_PACKAGES=(qt6-base-dev qt6-declarative-dev qt6-svg-dev libxcb-xinput-dev)

# A virtual display with a window manager, a tray and X clients, for the shell's end-to-end
# test and for tools/run on a machine without a graphical session.
VELVANE_SHELL_TEST_PACKAGES=(xvfb xauth openbox trayer dbus-daemon dbus-bin xdotool x11-utils
  x11-apps xterm imagemagick desktop-file-utils)

# The tray icon over the StatusNotifierItem protocol: a real StatusNotifierWatcher on a private
# session bus, with a virtual display, a window manager, a private application and xdotool.
VELVANE_SNI_TEST_PACKAGES=(haskell-status-notifier-item-utils xvfb xauth openbox dbus-daemon
  xdotool xterm)

# Camera and microphone: Qt Multimedia over GStreamer and PulseAudio, PipeWire cameras, the
# echo recording's file format. (The device developers may refine these lists.)
VELVANE_DEVICE_PACKAGES=(qt6-multimedia-dev libsndfile1-dev libpipewire-0.3-dev
  gstreamer1.0-pipewire gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  qml6-module-qtmultimedia)

# PipeWire, WirePlumber and the PulseAudio server on top, for the device tests.
VELVANE_DEVICE_TEST_PACKAGES=(pipewire pipewire-bin wireplumber pipewire-pulse pulseaudio-utils)

# The microphone check: its record and playback streams speak to the PulseAudio server
# (PipeWire's too) through libpulse, and the echo recording is written and read by libsndfile.
VELVANE_AUDIO_PACKAGES=(libpulse-dev libsndfile1-dev)

# The microphone's tests on a real PipeWire: a private session bus for WirePlumber, the pulse
# server with a virtual microphone and a null sink, pactl and parecord to drive and hear it.
VELVANE_PIPEWIRE_TEST_PACKAGES=(dbus-daemon pipewire pipewire-bin wireplumber pipewire-pulse
  pulseaudio-utils)

# The camera: Qt Multimedia over GStreamer, whose PipeWire plugin lists and opens PipeWire
# cameras and whose device provider and element hook the camera code uses directly; the base
# and good plugins hold the converters and the JPEG encoder of Qt's pipeline; libpipewire for
# the test camera program.
VELVANE_CAMERA_PACKAGES=(qt6-multimedia-dev libgstreamer1.0-dev libpipewire-0.3-dev
  gstreamer1.0-pipewire gstreamer1.0-plugins-base gstreamer1.0-plugins-good)

# The camera's tests on a real PipeWire: WirePlumber on a private session bus, the pulse server
# and pactl that the harness waits for, and pw-cli to make and remove test-pattern cameras.
VELVANE_CAMERA_TEST_PACKAGES=(dbus-daemon pipewire pipewire-bin wireplumber pipewire-pulse
  pulseaudio-utils gstreamer1.0-pipewire gstreamer1.0-plugins-base gstreamer1.0-plugins-good)

# The GNOME Shell backend's tests: GNOME Shell run headless with XWayland on private session
# and system buses, gsettings to enable Velvane's extension before the start and
# gnome-extensions (part of gnome-shell) to switch it while the Shell runs, weston-terminal as
# the native Wayland client and xterm as the XWayland one; for share detection, the private
# PipeWire the Shell's screen casts go to, with pw-dump to find the Shell's node.
VELVANE_GNOME_TEST_PACKAGES=(gnome-shell xwayland dbus-daemon libglib2.0-bin weston xterm
  pipewire pipewire-bin wireplumber pipewire-pulse pulseaudio-utils)

# The QML views: Qt Quick with its controls and layouts, and SVG for the symbols and the logo.
VELVANE_UI_PACKAGES=(qt6-declarative-dev qt6-svg-dev qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtqml-workerscript)

# A font for every script of the eight languages (Latin, Cyrillic, Devanagari, Arabic, CJK), and
# the emoji font for the sparkles of the wizard's compatibility title: what the views need to
# show every text, on screen and drawn offscreen by the tests alike.
VELVANE_FONT_PACKAGES=(fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji)

# Every package of every list above: what building and testing everything needs.
velvane_all_packages() {
  local list
  for list in $(compgen -A variable VELVANE_ | grep '_PACKAGES$'); do
    local -n packages=$list
    printf '%s\n' "${packages[@]}"
  done | sort -u
}

# Installs whichever of the given packages are missing; nothing when all are present.
velvane_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
