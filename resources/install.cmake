# Where the client goes on a student's machine, and its Debian package (`cpack -G DEB` in the
# build folder).
include(GNUInstallDirs)

install(TARGETS kestrova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules go where the program looks for them: lib/kestrova beside its bin/ folder.
install(TARGETS kestrova_http kestrova_players LIBRARY DESTINATION lib/kestrova)
# The modules that the client loads when first needed: lib/kestrova beside its bin folder, the one
# place it takes them from (src/CMakeLists.txt).
install(TARGETS kestrova_http kestrova_players LIBRARY DESTINATION lib/kestrova)
# The control interfaces that the program and the player module share; both find them there.
install(TARGETS kestrova_controls LIBRARY DESTINATION lib/kestrova)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/example.vorlix.Kestrova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/pictures/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME kestrova.png)
configure_file(${CMAKE_CURRENT_LIST_DIR}/example.vorlix.Kestrova.metainfo.xml ${CMAKE_BINARY_DIR}/example.vorlix.Kestrova.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/example.vorlix.Kestrova.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The libraries the program links (Qt 6 Widgets and Multimedia, libcurl) come from dpkg-shlibdeps;
# what it loads while it runs is named here:
# the VLC player's packages, the Media Player's GStreamer plug-ins and the Traditional Chinese faces.
string(REPLACE " " ", " KESTROVA_VLC_DEPENDS "${VLC_PACKAGES}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrova <kestrova@vorlix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Student's client of a cram school's online make-up lessons")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's own shared library, which dpkg-shlibdeps takes from the package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib/kestrova)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${KESTROVA_VLC_DEPENDS}, gstreamer1.0-plugins-good, gstreamer1.0-libav, fonts-arphic-uming, fonts-arphic-ukai, fonts-noto-cjk")
include(CPack)
