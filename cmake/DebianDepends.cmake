# Run by CPack after it has put the .deb's files in place and before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): the package's Depends, found by dpkg-shlibdeps from the
# libraries the program and its network module link, as a Debian package build finds them.
#
# dpkg-shlibdeps sees which libcurl functions the program calls, not which options it
# sets, and the options chosen at build time follow libcurl's headers (the protocols
# are named with an option that libcurl before 7.85 refuses). libcurl's symbols file
# names its development package, and dpkg-shlibdeps raises libcurl's minimum to the
# release that the build depends on, as it does for any Debian package: the one control
# file it reads here says the program was built against the libcurl headers it was.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(stage "${CPACK_TEMPORARY_DIRECTORY}")
file(MAKE_DIRECTORY "${stage}/debian")
file(WRITE "${stage}/debian/control"
     "Source: ${CPACK_PACKAGE_NAME}\nBuild-Depends: ${CPACK_RAVELKIT_BUILD_DEPENDS}\n\n"
     "Package: ${CPACK_PACKAGE_NAME}\nArchitecture: any\n")
# The program, and its network module in the package's private library folder: the
# module is what links libcurl.
file(GLOB_RECURSE programs LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/usr/bin/*"
     "${stage}/usr/lib/*/ravelkit/*")
execute_process(COMMAND dpkg-shlibdeps -O ${programs}
                WORKING_DIRECTORY "${stage}"
                OUTPUT_VARIABLE shlibdeps_output
                ERROR_VARIABLE shlibdeps_error
                RESULT_VARIABLE shlibdeps_result)
file(REMOVE_RECURSE "${stage}/debian")
if(NOT shlibdeps_result EQUAL 0 OR NOT shlibdeps_output MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps ${programs} failed: ${shlibdeps_error}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
