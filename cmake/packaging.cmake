# The Debian package: `cpack -G DEB` in the build folder, after a build.

# What the menu starts is the launcher, which runs this build or a newer release that an update installed.
install(TARGETS tessaron-launcher RUNTIME DESTINATION bin)
install(TARGETS tessaron-pos tessaron-restreamer RUNTIME DESTINATION lib/tessaron-pos)
install(FILES tools/com.tessaron.pos.desktop DESTINATION share/applications)
install(FILES web/public/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME com.tessaron.pos.svg)
# Lets whoever sits at the machine use its printers, scales and scanners without further steps.
install(FILES tools/70-tessaron.rules DESTINATION lib/udev/rules.d)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaron-pos)
set(CPACK_PACKAGE_VENDOR Tessaron)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tessaron POS — offline-first restaurant point of sale")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER Tessaron)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# For the scripts and the emoji that the fonts of the front end do not cover.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-color-emoji")
# The window's icon is drawn from SVG, and the web view plays its sounds through GStreamer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "librsvg2-common, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
include(CPack)
