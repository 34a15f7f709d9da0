# Run by cpack once the package's files are staged, in place of its own dpkg-shlibdeps step: strips
# the program and its modules as Debian's packaging tools do, and puts the libraries that they link,
# as dpkg-shlibdeps finds them, in front of the package's Depends.
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB modules RELATIVE "${staged}" "${staged}/usr/lib/kestrova/*.so")
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded
  usr/bin/kestrova ${modules} WORKING_DIRECTORY "${staged}" COMMAND_ERROR_IS_FATAL ANY)
# dpkg-shlibdeps reads the source package's debian/control, which the staging folder lacks.
file(WRITE "${staged}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps -O -lusr/lib/kestrova usr/bin/kestrova ${modules}
  WORKING_DIRECTORY "${staged}" RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE complaints)
file(REMOVE_RECURSE "${staged}/debian")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${complaints}")
endif()
string(REGEX MATCH "shlibs:Depends=([^\n]*)" _ "${found}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "dpkg-shlibdeps named no library: ${found}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
