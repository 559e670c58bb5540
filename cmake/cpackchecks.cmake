# Read by cpack as it starts a package. The Debian package's dependencies are
# read from the executable and the plug-ins by dpkg-shlibdeps (package
# dpkg-dev), which needs the file utility: without either, CPack would go on
# and make a package whose Depends names none of Qt's libraries, one that
# installs and then cannot start. That is an error here instead.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  # A program is one that can be run, as CPack looks for it.
  cmake_policy(SET CMP0109 NEW)
  foreach(tool dpkg-shlibdeps file)
    find_program(QUELLMOR_CPACK_TOOL_${tool} ${tool})
    if(NOT QUELLMOR_CPACK_TOOL_${tool})
      message(FATAL_ERROR
        "${tool} is missing: without it the package's dependencies cannot be read. "
        "Install dpkg-dev and file (scripts/setup.sh --package), or make the package with scripts/package.sh.")
    endif()
  endforeach()
endif()
