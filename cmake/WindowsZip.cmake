# The portable Windows archive Ravelkit-<version>-win64.zip: target windows_zip of a
# portable build (RAVELKIT_INSTALLED=OFF), which scripts/windows.sh builds. The build is
# installed into a staging folder by the install rules (stripped, as the installer's
# files are), its PE files are signed when a certificate is given
# (scripts/windows-sign.sh), and the folder is packed by scripts/reproducible-zip.py:
# sorted members with the time of SOURCE_DATE_EPOCH, so that two builds of one commit
# give the same zip. Included by cmake/Packaging.cmake, on Windows only.

set(ravelkit_zip_name Ravelkit-${PROJECT_VERSION}-win64)
set(ravelkit_zip ${CMAKE_BINARY_DIR}/${ravelkit_zip_name}.zip)
set(ravelkit_zip_stage ${CMAKE_BINARY_DIR}/windows-zip)

add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ravelkit_zip_stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${ravelkit_zip_stage}/${ravelkit_zip_name} --strip
  COMMAND ${ravelkit_sign_command} ${ravelkit_zip_stage}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/reproducible-zip.py
          ${ravelkit_zip_stage}/${ravelkit_zip_name} ${ravelkit_zip}
  COMMENT "Making the portable archive ${ravelkit_zip}"
  VERBATIM)
add_dependencies(windows_zip ravelkit windows_deployment)
