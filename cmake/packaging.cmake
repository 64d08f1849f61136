# Desktop integration and the Debian package. The program and the resource
# directory are installed by src/CMakeLists.txt; this file adds the desktop
# entry, the AppStream metainfo of software centres, the icons and the manual
# page, and sets up `cpack -G DEB`.

install(FILES ${CMAKE_SOURCE_DIR}/data/pixra.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/invalid.brightloom.pixra.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual page and the changelog are installed compressed, as the
# distribution keeps them; the copyright file, in Debian's machine-readable
# form, names the licences of the program and of the fonts.
find_program(PIXRA_GZIP gzip)
if(PIXRA_GZIP)
  set(PIXRA_MANPAGE ${CMAKE_BINARY_DIR}/pixra.6.gz)
  set(PIXRA_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${PIXRA_MANPAGE}
    COMMAND ${PIXRA_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/data/pixra.6 > ${PIXRA_MANPAGE}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/pixra.6
    COMMENT "Compressing the manual page")
  add_custom_command(OUTPUT ${PIXRA_CHANGELOG}
    COMMAND ${PIXRA_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/data/changelog > ${PIXRA_CHANGELOG}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(pixra_manpage ALL DEPENDS ${PIXRA_MANPAGE} ${PIXRA_CHANGELOG})
else()
  set(PIXRA_MANPAGE ${CMAKE_SOURCE_DIR}/data/pixra.6)
  set(PIXRA_CHANGELOG ${CMAKE_SOURCE_DIR}/data/changelog)
endif()
install(FILES ${PIXRA_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PIXRA_CHANGELOG} ${CMAKE_SOURCE_DIR}/data/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cmake --build BUILD --target uninstall` takes back what `cmake --install
# BUILD` installed, as its install_manifest.txt lists it.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake ${CMAKE_BINARY_DIR}
  COMMENT "Removing what cmake --install installed from this build folder")

set(CPACK_PACKAGE_NAME pixra)
set(CPACK_PACKAGE_VENDOR "Brightloom Software Solutions")
set(CPACK_PACKAGE_CONTACT "Brightloom Software Solutions <pixra@brightloom.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "16-colour paint program")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pixra)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The long description; CPack puts the summary above it and indents its
# lines as the package's control file wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pixra is a paint program for pictures in the sixteen VGA colours. It draws
its own 640 x 480 screen in a window, with menus, a tool bar of sixteen
tools (select and paste, flood and pattern fills, brushes, sprays, pencil,
rubber, dropper, text, line, rectangle, ellipse and spiral), a colour box
with one colour for each mouse button and a scrollable view of the picture.
Pictures are kept in swap files and read from and written to BMP files.")
# The package's dependencies come from the libraries the program links, as
# dpkg-shlibdeps (dpkg-dev, which scripts/run installs) reads them; without it
# the package can only name SDL.
find_program(PIXRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PIXRA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "dpkg-shlibdeps (dpkg-dev) not found: the package depends on SDL alone")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.18)")
endif()

include(CPack)
