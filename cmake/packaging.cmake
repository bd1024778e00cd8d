# The Debian package: `cpack -G DEB` in the build folder, after a build. tools/package-checks.sh builds it and
# checks it as Debian would.

# Where each of its files goes under /usr, all in this one place. The menu starts the launcher, which runs this
# build or a newer release that an update installed; the programs themselves live below lib.
set(package_programs tessaron-pos tessaron-restreamer)
# What is started by name, from the menu or a shell, each with its manual page.
set(package_commands tessaron-pos)
set(package_program_folder lib/tessaron-pos)
set(package_doc_folder share/doc/tessaron-pos)
set(package_manual_folder share/man/man1)

install(TARGETS tessaron-launcher RUNTIME DESTINATION bin)
install(TARGETS ${package_programs} RUNTIME DESTINATION ${package_program_folder})
install(FILES ${menu_entry} DESTINATION share/applications)
install(FILES web/public/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME com.tessaron.pos.svg)
# Lets whoever sits at the machine use its printers, scales and scanners without further steps.
install(FILES tools/70-tessaron.rules DESTINATION lib/udev/rules.d)
install(FILES tools/package/copyright DESTINATION ${package_doc_folder})

# Debian wants its documents compressed without a time stamp, so that two builds of one source are the same.
# package_compressed(<source> <destination folder>) installs <source>.gz there.
function(package_compressed source destination)
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/package/${name}.gz)
  execute_process(COMMAND gzip -9n -c ${source} OUTPUT_FILE ${compressed} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessaron <packages@tessaron.app>" CACHE STRING
    "Who answers for the Debian package, as a name and an address")

# A native package's change log: this version, at the time of the source (SOURCE_DATE_EPOCH) or of configuring.
string(TIMESTAMP package_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${PROJECT_BINARY_DIR}/package/changelog
     "tessaron-pos (${PROJECT_VERSION}) stable; urgency=medium\n\n"
     "  * Tessaron ${PROJECT_VERSION}.\n\n"
     " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${package_date}\n")
package_compressed(${PROJECT_BINARY_DIR}/package/changelog ${package_doc_folder})
foreach(program ${package_commands})
  package_compressed(${PROJECT_SOURCE_DIR}/tools/package/${program}.1 ${package_manual_folder})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaron-pos)
set(CPACK_PACKAGE_VENDOR Tessaron)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline-first point of sale for restaurants, cafés and shops")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Every device of a venue runs the same desktop application: one is the\n"
       "master and keeps the books in an SQLite event log, and the others follow\n"
       "it over the venue's own network. Nothing needs the internet. It drives\n"
       "receipt printers, scales, scanners and customer displays.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# For the scripts and the emoji that the fonts of the front end do not cover.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-color-emoji")
# The window's icon is drawn from SVG, and the web view plays its sounds through GStreamer. A word too long
# for its line, such as a tab's name on a phone, breaks with a hyphen by the rules of its language where the
# web view finds them: it reads only rules written in UTF-8, which Debian 12 has for these of our languages.
# Its others (German, Greek, Russian, Swedish...) are in Latin-1, Latin-7 or KOI8-R there, and would hyphenate
# a word with a letter outside ASCII in the wrong place or not at all, worse than the break without a hyphen
# that such a word gets without them.
string(CONCAT CPACK_DEBIAN_PACKAGE_RECOMMENDS
       "librsvg2-common, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, "
       "hyphen-en-us, hyphen-es, hyphen-fr, hyphen-it, hyphen-ro, hyphen-uk")
include(CPack)
