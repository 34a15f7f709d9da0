# Where the client goes on a student's machine, and its Debian package (`cpack -G DEB` in the
# build folder).
include(GNUInstallDirs)

install(TARGETS kestrova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules that the client loads when first needed: lib/kestrova beside its bin folder, the one
# place it takes them from (src/CMakeLists.txt).
install(TARGETS kestrova_http kestrova_players LIBRARY DESTINATION lib/kestrova)
# The control interfaces that the program and the player module share; both find them there.
install(TARGETS kestrova_controls LIBRARY DESTINATION lib/kestrova)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/example.vorlix.Kestrova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The launcher's icon in the icon theme's sizes (tools/artgen draws them); the running window takes
# it from there too (src/main.cpp).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/pictures/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME kestrova.png)
foreach(size 16 22 24 32 48 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/kestrova-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kestrova.png)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/example.vorlix.Kestrova.metainfo.xml ${CMAKE_BINARY_DIR}/example.vorlix.Kestrova.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/example.vorlix.Kestrova.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package's documents: the copyright file, the changelog and the manual page, the last two
# compressed as Debian keeps them. The changelog's newest entry is the version being built.
set(KESTROVA_DEBIAN ${CMAKE_CURRENT_LIST_DIR}/debian)
file(STRINGS ${KESTROVA_DEBIAN}/changelog KESTROVA_CHANGELOG_TOP LIMIT_COUNT 1)
string(FIND "${KESTROVA_CHANGELOG_TOP}" "kestrova (${PROJECT_VERSION}) " KESTROVA_CHANGELOG_AT)
if(NOT KESTROVA_CHANGELOG_AT EQUAL 0)
  message(FATAL_ERROR "resources/debian/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
configure_file(${KESTROVA_DEBIAN}/kestrova.1 ${CMAKE_BINARY_DIR}/doc/kestrova.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz ${CMAKE_BINARY_DIR}/doc/kestrova.1.gz
  COMMAND gzip -9nc ${KESTROVA_DEBIAN}/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/doc/kestrova.1 > ${CMAKE_BINARY_DIR}/doc/kestrova.1.gz
  DEPENDS ${KESTROVA_DEBIAN}/changelog ${CMAKE_BINARY_DIR}/doc/kestrova.1)
add_custom_target(kestrova_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz ${CMAKE_BINARY_DIR}/doc/kestrova.1.gz)
install(FILES ${KESTROVA_DEBIAN}/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/doc/kestrova.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The lintian tags that do not apply to this package, each with its reason.
install(FILES ${KESTROVA_DEBIAN}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kestrova)

# The libraries that the program and its modules link (Qt 6, libcurl) come from dpkg-shlibdeps
# (debian/staged.cmake); what it loads while it runs is named here: the VLC player's packages,
# the Media Player's GStreamer plug-ins, the Traditional Chinese faces, the desktop's opener of the
# VLC help page (xdg-open) and the icon theme that the window's icon is looked up in.
string(REPLACE " " ", " KESTROVA_VLC_DEPENDS "${VLC_PACKAGES}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrova <kestrova@vorlix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Student's client of a cram school's online make-up lessons")
set(CPACK_PACKAGE_DESCRIPTION
    "A student of the cram school signs in with a student number and a
password, picks a class, pages through its weeks, reads a week's notes,
confirms the points that a lesson costs and watches its recorded parts in
one of two embedded video players (VLC or the Qt Multimedia player) under a
faint watermark with the student's number and name.

The school, its server and the media host are compiled into the program:
each school has a build of its own. The user interface is in Traditional
Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${KESTROVA_VLC_DEPENDS}, gstreamer1.0-plugins-good, gstreamer1.0-libav, fonts-arphic-uming, fonts-arphic-ukai, fonts-noto-cjk, xdg-utils, hicolor-icon-theme")
# CPack's own dpkg-shlibdeps step would also add maintainer scripts that run ldconfig for the
# modules, which ldconfig never reads (a private folder, no SONAME): debian/staged.cmake runs in
# its place.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${KESTROVA_DEBIAN}/staged.cmake)
include(CPack)
