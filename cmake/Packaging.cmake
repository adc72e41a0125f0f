# Installation rules and packages (CPack).
#
# Two layouts, chosen by RAVELKIT_INSTALLED:
# - installed (ON, the Debian package): the program in bin/ of the prefix, with the
#   desktop entry, the AppStream metainfo and the hicolor icons that desktops look for;
#   on Windows the program's folder of the per-user installer (WindowsInstaller.cmake);
# - portable (OFF, the .tar.gz and the Windows .zip): one folder holding the program,
#   a short README and the licence, to unpack and run anywhere.
# Either way the program's network module (network/) goes with it: in the package's
# private library folder /usr/lib/<triplet>/ravelkit/, or beside the portable program.
# scripts/package.sh configures one build folder for each and runs cpack in both;
# scripts/windows.sh makes the zip in one and the installer in the other.
include(GNUInstallDirs)

# The application id names the desktop entry, the metainfo and the icons, and the
# program gives it to Qt (QGuiApplication::setDesktopFileName).
set(RAVELKIT_APP_ID org.ravelkit.Ravelkit)
set(ravelkit_dist_dir ${CMAKE_CURRENT_SOURCE_DIR}/dist)

# ravelkit_gzip(SOURCE OUTPUT): compresses SOURCE at configure time, again whenever it changes.
function(ravelkit_gzip source output)
  execute_process(COMMAND gzip -n -9 -c ${source} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# The network module goes where the program looks for it (network/CMakeLists.txt):
# the package's private library folder, or beside the program. Debian keeps shared
# libraries without the executable bit. On Windows it is among the DLLs copied beside
# the program (WindowsDeployment.cmake).
if(NOT WIN32)
  install(TARGETS ravelkit_network LIBRARY DESTINATION ${RAVELKIT_NETWORK_MODULE_INSTALL_DIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
if(RAVELKIT_INSTALLED AND NOT WIN32)
  install(TARGETS ravelkit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  install(TARGETS ravelkit RUNTIME DESTINATION .)
  install(FILES LICENSE DESTINATION .)
  if(UNIX AND NOT APPLE)
    install(FILES ${ravelkit_dist_dir}/portable/README-linux.txt DESTINATION . RENAME README.txt)
  elseif(WIN32 AND NOT RAVELKIT_INSTALLED)
    install(FILES ${ravelkit_dist_dir}/windows/README.txt DESTINATION .)
  endif()
endif()

if(RAVELKIT_INSTALLED AND UNIX AND NOT APPLE)
  install(FILES ${ravelkit_dist_dir}/linux/${RAVELKIT_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ravelkit_dist_dir}/linux/${RAVELKIT_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${ravelkit_dist_dir}/linux/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

  # Debian keeps manual pages and changelogs compressed, without a time stamp.
  set(ravelkit_man_gz ${CMAKE_CURRENT_BINARY_DIR}/ravelkit.1.gz)
  set(ravelkit_changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  ravelkit_gzip(${ravelkit_dist_dir}/linux/ravelkit.1 ${ravelkit_man_gz})
  ravelkit_gzip(${ravelkit_dist_dir}/debian/changelog ${ravelkit_changelog_gz})
  install(FILES ${ravelkit_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # Every Debian package's documentation folder holds its licence, in Debian's
  # copyright format, and its changelog.
  install(FILES ${ravelkit_dist_dir}/debian/copyright ${ravelkit_changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ravelkit)
endif()

# The list of the third-party components the program links (Qt, libcurl, the C and C++
# runtimes), THIRD-PARTY.txt, traced from the built program and module to the Debian
# packages that hold those libraries. Target third_party_components, which
# scripts/package.sh builds with the program; a tree built without it installs no list.
if(UNIX AND NOT APPLE)
  find_package(Python3 COMPONENTS Interpreter)
  set(ravelkit_third_party_list ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY.txt)
  add_custom_target(third_party_components
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/third-party-components.py
            --output ${ravelkit_third_party_list} --linked
            --title "Third-party components Ravelkit ${PROJECT_VERSION} links, as built (the system's libraries)"
            $<TARGET_FILE:ravelkit> $<TARGET_FILE:ravelkit_network>
    COMMENT "Listing the libraries the program links"
    VERBATIM)
  add_dependencies(third_party_components ravelkit ravelkit_network)
  if(RAVELKIT_INSTALLED)
    install(FILES ${ravelkit_third_party_list} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ravelkit OPTIONAL)
  else()
    install(FILES ${ravelkit_third_party_list} DESTINATION . OPTIONAL)
  endif()
endif()

# --- CPack -----------------------------------------------------------------------------
set(CPACK_PACKAGE_NAME ravelkit)
set(CPACK_PACKAGE_VENDOR "The Ravelkit developers")
set(CPACK_PACKAGE_CONTACT "The Ravelkit developers <developers@ravelkit.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "setup wizard for the Skeinpost web-update service")
# Debian shows the description as it stands: lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Skeinpost is a hosted service that updates a web page from e-mail: the"
  "customer sends a mail to the service, and its content appears in a content"
  "window on the customer's page."
  ""
  "Ravelkit is the service's setup wizard. In six steps it introduces the"
  "service, lets you try it on a public sample page, creates your account,"
  "shows the HTML snippet to paste into your page and the subject to give your"
  "update mails, and opens the service's administration login in the browser."
  "It remembers the account it created for the next run.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
elseif(RAVELKIT_INSTALLED)
  set(CPACK_GENERATOR DEB)
else()
  set(CPACK_GENERATOR TGZ)
endif()
# The archives unpack into one folder named after the package, system and processor.
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" ravelkit_platform)
set(CPACK_PACKAGE_FILE_NAME "ravelkit-${PROJECT_VERSION}-${ravelkit_platform}")

# Debian: the dependencies come from the libraries the program links, through
# dpkg-shlibdeps with the libcurl development package the build used (DebianDepends.cmake).
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(CPACK_GENERATOR STREQUAL "DEB")
  string(REGEX MATCH "^[0-9]+\\.[0-9]+" ravelkit_curl_release "${CURL_VERSION_STRING}")
  execute_process(COMMAND dpkg-query --search "${CURL_INCLUDE_DIR}/curl/curl.h"
                  OUTPUT_VARIABLE ravelkit_curl_headers RESULT_VARIABLE ravelkit_curl_headers_result)
  if(NOT ravelkit_curl_headers_result EQUAL 0 OR NOT ravelkit_curl_headers MATCHES "^([^:,]+)")
    message(FATAL_ERROR "No Debian package holds ${CURL_INCLUDE_DIR}/curl/curl.h: the .deb needs libcurl's "
                        "development package (libcurl4-openssl-dev or libcurl4-gnutls-dev)")
  endif()
  set(CPACK_RAVELKIT_BUILD_DEPENDS "${CMAKE_MATCH_1} (>= ${ravelkit_curl_release})")
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianDepends.cmake)
endif()
if(NOT WIN32)
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ClampFileTimes.cmake)
endif()
# Arial is asked for by name and fontconfig maps it to Liberation Sans; links open
# through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, xdg-utils")
# libproxy reads the proxy variables itself; the desktops' settings and proxy
# auto-configuration scripts through its plugins, which the desktops bring (GNOME's
# gnome-core depends on the GSettings and the PAC plugin).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libproxy1-plugin-gsettings, libproxy1-plugin-kconfig, libproxy1-plugin-webkit")

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsDeployment.cmake)
  if(RAVELKIT_INSTALLED)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.cmake)
  else()
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsZip.cmake)
  endif()
endif()
include(CPack)
