# The Debian package of the installed tree (cpack -G DEB). Its Depends are the shared libraries
# the binary links (dpkg-shlibdeps) and what Velvane loads or starts at run time: the QML modules
# of its views and GStreamer's plugins behind the camera. The desktop-icon commands are needed on
# one desktop each, so they are recommended. The package has no maintainer scripts.
include(GNUInstallDirs)

set(velvane_package_doc ${CMAKE_INSTALL_DATADIR}/doc/velvane)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${velvane_package_doc})
set(velvane_changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${velvane_changelog} COPYONLY)
add_custom_command(OUTPUT ${velvane_changelog}.gz
  COMMAND gzip -9nkf ${velvane_changelog}
  DEPENDS ${velvane_changelog}
  VERBATIM)
add_custom_target(velvane-changelog ALL DEPENDS ${velvane_changelog}.gz)
install(FILES ${velvane_changelog}.gz DESTINATION ${velvane_package_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velvane developers")
set(CPACK_PACKAGE_CONTACT "Velvane developers <developers@velvane.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "video call readiness and screen-share privacy in the tray")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary on the first line; this is the extended description after it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Velvane lives in the tray and gets you ready for a video call: a live
camera preview, a microphone check with an echo test and a readiness list
show at a glance what others would see and hear.

Before you share your screen, privacy mode hides your private
applications, never quitting them, and afterwards brings back exactly what
it hid. Velvane notices when a screen is being shared, turns privacy mode
on with a global shortcut and can hide the icons on the desktop.")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtqml, qml6-module-qtquick, qml6-module-qtquick-controls, \
qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtquick-window, \
qml6-module-qtqml-workerscript, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, \
gstreamer1.0-pipewire")
# xfconf-query hides the icons on Xfce, gsettings on MATE and Cinnamon.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfconf, libglib2.0-bin")
include(CPack)
