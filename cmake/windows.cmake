# The Windows program, cross-built with mingw-w64 against the static Qt that
# scripts/build-qt-windows.sh makes (scripts/build-windows.sh does all of it):
# quellmor.exe is one file, with Qt, the history's plug-ins, the C and C++
# run-time libraries, its icon and its version information inside. The data
# set and config.ini go beside it, as on Linux.
#
# The pictures and the icon are drawn by the data-set generator, a native
# program: QUELLMOR_HOST_BUILD names a native build folder of this source
# where the target quellmor_dataset has been built.
set(QUELLMOR_HOST_BUILD "" CACHE PATH "Native build folder whose data set and icon the Windows program takes")
if(NOT EXISTS "${QUELLMOR_HOST_BUILD}/app/img/qlm/drawn.sha256")
  message(FATAL_ERROR "QUELLMOR_HOST_BUILD must name a native build folder where the target "
                      "quellmor_dataset is built (scripts/build-windows.sh makes one)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Everything in one file: the history's and the network's plug-ins are
# static ones, imported by main.cpp, and the compiler's run-time libraries
# are linked in.
foreach(plugin quellmor_history quellmor_historydb quellmor_network)
  target_compile_definitions(${plugin} PRIVATE QT_STATICPLUGIN)
endforeach()
target_link_libraries(quellmor PRIVATE quellmor_history quellmor_historydb quellmor_network)
target_compile_definitions(quellmor PRIVATE QUELLMOR_STATIC_PLUGINS)
target_link_options(quellmor PRIVATE -static -s)

# The icon, from the pictures the generator draws for the Linux menu.
set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
set(ico ${CMAKE_BINARY_DIR}/quellmor.ico)
set(icon_pngs)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND icon_pngs ${QUELLMOR_HOST_BUILD}/share/icons/hicolor/${size}x${size}/apps/${QUELLMOR_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${ico}
  COMMAND Python3::Interpreter ${windows_dir}/make_ico.py ${ico} ${icon_pngs}
  DEPENDS ${windows_dir}/make_ico.py ${icon_pngs}
  COMMENT "Making the program icon"
  VERBATIM)
# The resource compiler of the program's folder does not see a file made by a
# command of this folder: a target of its own makes the icon first.
add_custom_target(quellmor_icon DEPENDS ${ico})
add_dependencies(quellmor quellmor_icon)
set(QUELLMOR_ICO ${ico})
string(REPLACE "." "," QUELLMOR_RC_VERSION "${PROJECT_VERSION},0")
configure_file(${windows_dir}/quellmor.rc.in ${CMAKE_BINARY_DIR}/quellmor.rc @ONLY)
target_sources(quellmor PRIVATE ${CMAKE_BINARY_DIR}/quellmor.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/quellmor.rc PROPERTIES OBJECT_DEPENDS ${ico})

# The data set from the native build, and config.ini where none is yet (it
# holds the user's settings once the program has run).
set(install_data ${PROJECT_SOURCE_DIR}/tools/installdata.cmake)
set(dataset_stamp ${CMAKE_BINARY_DIR}/dataset.copied)
add_custom_command(
  OUTPUT ${dataset_stamp}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUELLMOR_HOST_BUILD}/app/img ${QUELLMOR_APP_DIR}/img
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUELLMOR_HOST_BUILD}/app/web ${QUELLMOR_APP_DIR}/web
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/assets/config.ini
          -DDEST=${QUELLMOR_APP_DIR}/config.ini -DKEEP=ON -P ${install_data}
  COMMAND ${CMAKE_COMMAND} -E touch ${dataset_stamp}
  DEPENDS ${QUELLMOR_HOST_BUILD}/app/img/qlm/drawn.sha256 ${PROJECT_SOURCE_DIR}/assets/config.ini
  COMMENT "Copying the data set into the program folder"
  VERBATIM)
add_custom_target(quellmor_dataset ALL DEPENDS ${dataset_stamp})

# The installer (makensis, Debian package nsis): Quellmor-Setup-<version>.exe
# in the build folder, from the program folder as built.
find_program(MAKENSIS makensis)
if(MAKENSIS)
  set(installer ${CMAKE_BINARY_DIR}/Quellmor-Setup-${PROJECT_VERSION}.exe)
  add_custom_target(quellmor_installer
    COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
            -DAPPDIR=${QUELLMOR_APP_DIR} -DICON=${ico} -DOUTFILE=${installer}
            -DWEBHOST=${QUELLMOR_WEB_HOST} ${windows_dir}/quellmor.nsi
    DEPENDS ${windows_dir}/quellmor.nsi
    COMMENT "Making the installer ${installer}"
    VERBATIM)
  add_dependencies(quellmor_installer quellmor quellmor_dataset)
endif()
