# The per-user Windows installer Ravelkit-<version>-win64.msi, made on this machine by
# wixl (msitools) from dist/windows/ravelkit.wxs.in, its Upgrade row then set to replace
# an installed copy of the same version (InstallerSameVersionUpgrade.cmake); target
# windows_installer of an installed build (RAVELKIT_INSTALLED=ON), which
# scripts/windows.sh builds beside the portable one. Included by cmake/Packaging.cmake, on
# Windows only.
#
# The installer's file list is not kept by hand: the build is installed into a staging
# folder by the same install rules that fill the zip (cmake --install, stripped as CPack
# strips the zip's), and wixl-heat
# lists that folder, so every file the program ships is in both. With a certificate given
# (scripts/windows-sign.sh), the staged PE files are signed before wixl packs them, and the
# installer itself after.
#
# Run with cmake -P (the target does), this file writes that list:
#   cmake -DWIXL_HEAT=<wixl-heat> -DSTAGE=<folder> -DOUTPUT=<file> -P WindowsInstaller.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB_RECURSE staged RELATIVE ${CMAKE_CURRENT_BINARY_DIR} LIST_DIRECTORIES false ${STAGE}/*)
  if(NOT staged)
    message(FATAL_ERROR "${STAGE} holds no files")
  endif()
  list(SORT staged)
  list(JOIN staged "\n" listing)
  file(WRITE ${OUTPUT}.list "${listing}\n")
  execute_process(COMMAND ${WIXL_HEAT} --prefix ${STAGE}/ --component-group ProgramFiles --directory-ref INSTALLDIR
                          --var var.SourceDir
                  INPUT_FILE ${OUTPUT}.list OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
  return()
endif()

# The version the installer carries; empty: the project's. The test command sets it to
# make a newer installer. Windows Installer compares only the first three fields
# (major.minor.build, at most 255.255.65535), so that two installers differing in a fourth
# would count as one version: a fourth field is refused.
set(RAVELKIT_INSTALLER_VERSION "" CACHE STRING "Version of the Windows installer; empty: the project's version")
if(RAVELKIT_INSTALLER_VERSION)
  set(ravelkit_installer_version ${RAVELKIT_INSTALLER_VERSION})
else()
  set(ravelkit_installer_version ${PROJECT_VERSION})
endif()
if(NOT ravelkit_installer_version MATCHES "^([0-9]+)\\.([0-9]+)(\\.([0-9]+))?$" OR CMAKE_MATCH_1 GREATER 255 OR
   CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_4 GREATER 65535)
  message(FATAL_ERROR "The installer's version ${ravelkit_installer_version} is not major.minor or "
                      "major.minor.build (at most 255.255.65535): Windows Installer compares no more.")
endif()

find_program(WIXL_PROGRAM wixl REQUIRED)
find_program(WIXL_HEAT_PROGRAM wixl-heat REQUIRED)
find_program(MSIINFO_PROGRAM msiinfo REQUIRED)
find_program(MSIBUILD_PROGRAM msibuild REQUIRED)

# wixl finds the files it packs only by paths relative to the folder it runs in.
set(ravelkit_installer_dir ${CMAKE_BINARY_DIR}/windows-installer)
set(ravelkit_msi ${CMAKE_BINARY_DIR}/Ravelkit-${ravelkit_installer_version}-win64.msi)
set(RAVELKIT_WINDOWS_ICON ravelkit.ico)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/ravelkit.wxs.in ${ravelkit_installer_dir}/ravelkit.wxs @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/ravelkit.ico ${ravelkit_installer_dir}/ravelkit.ico COPYONLY)

add_custom_target(windows_installer
  COMMAND ${CMAKE_COMMAND} -E rm -rf stage
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix stage --strip
  COMMAND ${ravelkit_sign_command} stage
  COMMAND ${CMAKE_COMMAND} -DWIXL_HEAT=${WIXL_HEAT_PROGRAM} -DSTAGE=stage -DOUTPUT=files.wxs
          -P ${CMAKE_CURRENT_LIST_FILE}
  COMMAND ${WIXL_PROGRAM} --arch x64 --define SourceDir=stage --output ${ravelkit_msi} ravelkit.wxs files.wxs
  COMMAND ${CMAKE_COMMAND} -DMSIINFO=${MSIINFO_PROGRAM} -DMSIBUILD=${MSIBUILD_PROGRAM} -DMSI=${ravelkit_msi}
          -P ${CMAKE_CURRENT_LIST_DIR}/InstallerSameVersionUpgrade.cmake
  COMMAND ${ravelkit_sign_command} ${ravelkit_msi}
  WORKING_DIRECTORY ${ravelkit_installer_dir}
  COMMENT "Making the per-user installer ${ravelkit_msi}"
  VERBATIM)
add_dependencies(windows_installer ravelkit windows_deployment)
