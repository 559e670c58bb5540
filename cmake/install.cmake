# cmake --install and the Debian package (cpack -G DEB).
#
# The program folder is installed whole, as the build leaves it in
# build/app/: the executable beside its plug-ins, data set and config.ini, in
# <prefix>/lib/quellmor on Linux. The program finds everything beside its
# executable, and when the folder cannot be written (root-owned) it keeps the
# user's settings, history and downloads in the user's own folders.
# <prefix>/bin/quellmor is a link to the executable; the menu entry, the
# icons and the AppStream metadata go to <prefix>/share.

set(QUELLMOR_MAINTAINER "Quellmor developers <dev@quellmor.example>")

install(TARGETS quellmor RUNTIME DESTINATION ${QUELLMOR_INSTALL_PROGRAM_DIR})
install(TARGETS quellmor_history quellmor_historydb quellmor_network
        LIBRARY DESTINATION ${QUELLMOR_INSTALL_PROGRAM_DIR}/plugins
        RUNTIME DESTINATION ${QUELLMOR_INSTALL_PROGRAM_DIR}/plugins)
if(TARGET quellmor_calls)
  install(TARGETS quellmor_calls LIBRARY DESTINATION ${QUELLMOR_INSTALL_PROGRAM_DIR}/plugins)
endif()
if(TARGET quellmor_wayland)
  install(TARGETS quellmor_wayland LIBRARY DESTINATION ${QUELLMOR_INSTALL_PROGRAM_DIR}/plugins)
endif()

if(NOT WIN32)
  set(desktop_build ${CMAKE_BINARY_DIR}/desktop)
  # A relative link: the installed tree can be moved or unpacked anywhere.
  file(MAKE_DIRECTORY ${desktop_build}/bin)
  file(CREATE_LINK ../${QUELLMOR_INSTALL_PROGRAM_DIR}/quellmor ${desktop_build}/bin/quellmor SYMBOLIC)
  install(FILES ${desktop_build}/bin/quellmor DESTINATION bin)

  configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/quellmor.desktop.in
                 ${desktop_build}/${QUELLMOR_APP_ID}.desktop @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/quellmor.metainfo.xml.in
                 ${desktop_build}/${QUELLMOR_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${desktop_build}/${QUELLMOR_APP_ID}.desktop DESTINATION share/applications)
  install(FILES ${desktop_build}/${QUELLMOR_APP_ID}.metainfo.xml DESTINATION share/metainfo)

  # The manual page (in English and in Chinese), and what a Debian package
  # carries beside the program: its copyright and its change log; each
  # compressed as the packaging rules ask (gzip -9, no name or time stamp
  # inside).
  find_program(GZIP gzip REQUIRED)
  set(compressed)
  foreach(page changelog quellmor.1 quellmor.zh_CN.1)
    configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/${page}.in ${desktop_build}/${page} @ONLY)
    add_custom_command(
      OUTPUT ${desktop_build}/${page}.gz
      COMMAND ${GZIP} -9nc ${desktop_build}/${page} > ${desktop_build}/${page}.gz
      DEPENDS ${desktop_build}/${page}
      VERBATIM)
    list(APPEND compressed ${desktop_build}/${page}.gz)
  endforeach()
  add_custom_target(quellmor_documents ALL DEPENDS ${compressed})
  install(FILES ${desktop_build}/quellmor.1.gz DESTINATION share/man/man1)
  install(FILES ${desktop_build}/quellmor.zh_CN.1.gz DESTINATION share/man/zh_CN/man1 RENAME quellmor.1.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/copyright ${desktop_build}/changelog.gz
          DESTINATION share/doc/quellmor)
endif()

# The Debian package. Its dependencies are read from the executable and the
# plug-ins (dpkg-shlibdeps); named here are what they load at run time: the
# SQLite driver of Qt SQL for the history, and a Chinese font for every text.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quellmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUELLMOR_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR Quellmor)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${QUELLMOR_WEB_HOST}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-wayland: Qt's Wayland platform, which Debian's Qt picks on a Wayland
# desktop; without it the program would run through XWayland or not at all.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-wayland, fonts-wqy-zenhei | fonts-noto-cjk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "eye-care reminder with a far-gazing chart")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quellmor rests the eyes with a far-gazing chart: a full-screen picture of"
  "concentric green and white bands, shown on every screen for a set number"
  "of minutes or until the user leaves. Between runs it waits in the"
  "notification area, reminds the user every one to five hours, and keeps a"
  "history of the minutes rested.")
# Directories made by the package are 0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# cmake --install and cpack install what is built, without building the
# whole tree first (its tests and benchmarks): scripts/package.sh builds
# what the package holds (quellmor_program) before it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# A package without its dependencies is never made (see the file).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpackchecks.cmake)
include(CPack)
