# What the Windows program ships beside ravelkit.exe, for the portable archive
# (WindowsZip.cmake) and the installer (WindowsInstaller.cmake): everything
# ravelkit.exe needs beside it (no qt.conf is needed):
#   - Qt's DLLs, and the plugins it loads from the folders beside the program
#     (platforms: qwindows; imageformats: qjpeg; styles: qwindowsvistastyle);
#   - the program's network module ravelkit-network.dll, which it loads from beside itself
#     at the first request, and libcurl.dll, which only that module links;
#   - MinGW's runtime: libstdc++, libgcc and winpthreads;
#   - the licence texts of Qt, libcurl and the MinGW runtime, under licenses/.
# Every DLL is stripped of its symbols as it is copied (58 MB become 25 MB).
# Included by cmake/Packaging.cmake before CPack, on Windows only.

set(ravelkit_deploy_dir ${CMAKE_BINARY_DIR}/windows-deploy)

# The MinGW runtime, from the compiler's own folder and the MinGW sysroot.
foreach(runtime libstdc++-6 libgcc_s_seh-1 libwinpthread-1)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}.dll
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}")
    find_file(runtime_path ${runtime}.dll PATHS /usr/${MINGW_TRIPLET}/lib NO_DEFAULT_PATH REQUIRED)
  endif()
  list(APPEND ravelkit_runtime_dlls ${runtime_path})
  unset(runtime_path CACHE)
endforeach()

# DLL beside the program: (target or file, folder under the program's folder).
set(ravelkit_deployed
  "$<TARGET_FILE:Qt6::Core>|."
  "$<TARGET_FILE:Qt6::Gui>|."
  "$<TARGET_FILE:Qt6::Widgets>|."
  "$<TARGET_FILE:ravelkit_network>|."
  "$<TARGET_FILE:CURL::libcurl>|."
  "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>|platforms"
  "$<TARGET_FILE:Qt6::QJpegPlugin>|imageformats"
  "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>|styles")
foreach(runtime ${ravelkit_runtime_dlls})
  list(APPEND ravelkit_deployed "${runtime}|.")
endforeach()

set(deploy_commands)
set(deploy_outputs)
foreach(entry ${ravelkit_deployed})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 source)
  list(GET entry 1 folder)
  string(REGEX REPLACE "^\\$<TARGET_FILE:(.*)>$" "\\1" target_name "${source}")
  if(TARGET ${target_name})
    set(file_name "$<TARGET_FILE_NAME:${target_name}>")
  else()
    get_filename_component(file_name ${source} NAME)
  endif()
  list(APPEND deploy_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ravelkit_deploy_dir}/${folder}
    COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${ravelkit_deploy_dir}/${folder}/${file_name} ${source})
endforeach()

# The licences, from the Debian packages whose sources the DLLs were built from: the
# copyright files of qt6-base (libqt6core6) and curl (libcurl4), the LGPL-3 and the
# GPL-3 it builds on, and MinGW-w64's and GCC's (its runtime library exception).
set(ravelkit_licences
  "/usr/share/doc/libqt6core6/copyright|Qt/copyright"
  "/usr/share/common-licenses/LGPL-3|Qt/LGPL-3.txt"
  "/usr/share/common-licenses/GPL-3|Qt/GPL-3.txt"
  "/usr/share/doc/libcurl4/copyright|curl/copyright"
  "/usr/share/doc/mingw-w64-common/copyright|MinGW-w64/copyright"
  "/usr/share/doc/gcc-mingw-w64-base/copyright|GCC/copyright")
foreach(entry ${ravelkit_licences})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 source)
  list(GET entry 1 destination)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "Licence text ${source} is missing: scripts/ensure-packages.sh windows installs it")
  endif()
  get_filename_component(folder ${destination} DIRECTORY)
  get_filename_component(name ${destination} NAME)
  install(FILES ${source} DESTINATION licenses/${folder} RENAME ${name})
endforeach()
# The copied files must be the licences of the DLLs shipped: same Qt as this machine's.
if(EXISTS /usr/share/doc/libqt6core6 AND NOT Qt6_VERSION VERSION_EQUAL "6.4.2")
  message(WARNING "Windows Qt is ${Qt6_VERSION}; the licence texts come from Debian's Qt 6.4.2")
endif()

# The list of the third-party components shipped, THIRD-PARTY.txt beside the program,
# traced from the files copied: the MinGW runtime to the Debian packages that hold it,
# Qt and libcurl to the Debian source packages their Windows builds were made from
# (RAVELKIT_WINDOWS_DEPS_SOURCES, which scripts/windows.sh reads beside the archives).
set(RAVELKIT_WINDOWS_DEPS_SOURCES "" CACHE STRING
    "Debian source packages of the Windows Qt and libcurl: qt6-base=VERSION;curl=VERSION")
get_filename_component(ravelkit_curl_prefix "${CURL_DIR}/../../.." ABSOLUTE)
set(ravelkit_built_from)
get_filename_component(ravelkit_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
foreach(origin "qt6-base|${ravelkit_qt_prefix}|libqt6core6" "curl|${ravelkit_curl_prefix}|libcurl4")
  string(REPLACE "|" ";" origin "${origin}")
  list(GET origin 0 source_package)
  list(GET origin 1 prefix)
  list(GET origin 2 licence_package)
  if(NOT RAVELKIT_WINDOWS_DEPS_SOURCES MATCHES "(^|;)${source_package}=([^;]+)")
    message(FATAL_ERROR "RAVELKIT_WINDOWS_DEPS_SOURCES names no version of ${source_package} "
                        "(scripts/windows.sh reads it from the SOURCES or README.md beside the archives)")
  endif()
  list(APPEND ravelkit_built_from --built-from "${prefix}=${source_package}:${CMAKE_MATCH_2}:${licence_package}")
endforeach()
set(ravelkit_third_party_files ${ravelkit_deployed})
list(FILTER ravelkit_third_party_files EXCLUDE REGEX "ravelkit_network")
list(TRANSFORM ravelkit_third_party_files REPLACE "\\|.*$" "")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
list(APPEND deploy_commands
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/third-party-components.py
          --output ${ravelkit_deploy_dir}/THIRD-PARTY.txt
          --title "Third-party components shipped with Ravelkit ${PROJECT_VERSION} for Windows (x64)"
          ${ravelkit_built_from} ${ravelkit_third_party_files})

add_custom_target(windows_deployment ALL
  ${deploy_commands}
  COMMENT "Copying the stripped network module, Qt, libcurl and MinGW runtime DLLs beside the program"
  VERBATIM)
add_dependencies(windows_deployment ravelkit_network)
install(DIRECTORY ${ravelkit_deploy_dir}/ DESTINATION .)

# Signs the PE files of a folder, or an installer, when scripts/windows.sh is given a
# certificate; does nothing otherwise. The name and address are what Windows shows of
# the signer's program.
set(ravelkit_sign_command ${PROJECT_SOURCE_DIR}/scripts/windows-sign.sh Ravelkit ${RAVELKIT_SERVICE_WEB_HOST}/)
