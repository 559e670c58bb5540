# cmake -DSOURCE=<file> -DDEST=<file in the program folder> [-DKEEP=ON] -P installdata.cmake
# Copies a data file into the program folder, readable by every user whatever
# the umask. With KEEP the file is copied only where none exists yet: that is
# how config.ini is installed, since it holds the user's settings and usage
# statistics, which a rebuild must keep.
if(KEEP AND EXISTS "${DEST}")
  return()
endif()
get_filename_component(dir "${DEST}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(CHMOD "${dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY_FILE "${SOURCE}" "${DEST}")
file(CHMOD "${DEST}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
