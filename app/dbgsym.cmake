# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS).
# CPack 3.25 writes a symbol package whose md5sums names the file by its
# absolute path in CPack's work folder, and which has no copyright or
# changelog. It is made again here as Debian's dh_strip makes one: md5sums
# relative to the root, the symbols not executable, the documentation folder
# a link to the main package's, which the package depends on.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  get_filename_component(tree "${package}" NAME_WE)
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/${tree}-fixed")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE symbols RELATIVE "${tree}" "${tree}/usr/*")
  list(SORT symbols)
  foreach(file IN LISTS symbols)
    file(CHMOD "${tree}/${file}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  execute_process(COMMAND md5sum ${symbols} WORKING_DIRECTORY "${tree}"
                  OUTPUT_FILE "${tree}/DEBIAN/md5sums" COMMAND_ERROR_IS_FATAL ANY)
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym"
       SYMBOLIC)
  execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
