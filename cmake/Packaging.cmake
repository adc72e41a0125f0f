# Installation rules and packages (CPack).
#
# Two layouts, chosen by RAVELKIT_INSTALLED:
# - installed (ON, the Debian package): the program in bin/ of the prefix, with the
#   desktop entry, the AppStream metainfo and the hicolor icons that desktops look for;
# - portable (OFF, the .tar.gz and the Windows .zip): one folder holding the program,
#   a short README and the licence, to unpack and run anywhere.
# scripts/package.sh configures one build folder for each and runs cpack in both.
include(GNUInstallDirs)

set(RAVELKIT_APP_ID "org.ravelkit.Ravelkit" CACHE STRING "Reverse-DNS id of the desktop entry, metainfo and icons")
set(RAVELKIT_LINUX_DIST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/dist/linux)

if(RAVELKIT_INSTALLED AND NOT WIN32)
  install(TARGETS ravelkit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(TARGETS ravelkit RUNTIME DESTINATION .)
  install(FILES dist/portable/README.txt LICENSE DESTINATION .)
endif()

if(RAVELKIT_INSTALLED AND UNIX AND NOT APPLE)
  install(FILES ${RAVELKIT_LINUX_DIST_DIR}/${RAVELKIT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${RAVELKIT_LINUX_DIST_DIR}/${RAVELKIT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${RAVELKIT_LINUX_DIST_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# --- CPack -----------------------------------------------------------------------------
set(CPACK_PACKAGE_NAME ravelkit)
set(CPACK_PACKAGE_VENDOR "The Ravelkit developers")
set(CPACK_PACKAGE_CONTACT "The Ravelkit developers <developers@ravelkit.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "setup wizard for the Skeinpost web-update service")
set(CPACK_PACKAGE_DESCRIPTION
    "Ravelkit signs you up for Skeinpost, a hosted service that publishes the content of an e-mail in a content window on your web page. In six steps it creates the account, shows the HTML snippet to paste and the mail subject to use, and opens the service's pages and pre-addressed mails.")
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

# Debian: the dependencies come from the libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
