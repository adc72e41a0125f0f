# Lets an installer replace an installed Ravelkit of the same version, as it replaces an
# older one. wixl writes MajorUpgrade's Upgrade row for the installed copies it removes with
# VersionMax exclusive and ignores AllowSameVersionUpgrades, so that a rebuild of the same
# version (a new product code) would install beside the first: two entries in "Installed
# apps", and removing one leaves the files. This sets msidbUpgradeAttributesVersionMaxInclusive
# (0x200) on that row, by msitools: the table exported, the row changed, the table imported.
# Downgrades stay refused: the row that detects a newer copy is left as it is.
#
#   cmake -DMSIINFO=<msiinfo> -DMSIBUILD=<msibuild> -DMSI=<installer> -P InstallerSameVersionUpgrade.cmake
# Run in a folder of its own (it writes Upgrade.idt there), by the target windows_installer.
cmake_minimum_required(VERSION 3.25)  # lists keep their empty fields (CMP0007)
set(version_max_inclusive 0x200)
# The property under which wixl's MajorUpgrade finds the copies it removes.
set(upgrade_property WIX_UPGRADE_DETECTED)

execute_process(COMMAND ${MSIINFO} export ${MSI} Upgrade OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
# Tab-separated lines (written back ending in CR LF): the column names, their types, the
# table's name and key, then one line per row (UpgradeCode, VersionMin, VersionMax,
# Language, Attributes, Remove, ActionProperty). No field holds a semicolon.
string(REPLACE "\r" "" table "${table}")
string(REPLACE "\n" ";" lines "${table}")
set(changed 0)
set(output "")
list(LENGTH lines count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET lines ${index} line)
  if(index GREATER 2 AND NOT line STREQUAL "")
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 6 property)
    if(property STREQUAL upgrade_property)
      list(GET fields 4 attributes)
      math(EXPR attributes "${attributes} | ${version_max_inclusive}")
      list(REMOVE_AT fields 4)
      list(INSERT fields 4 ${attributes})
      string(REPLACE ";" "\t" line "${fields}")
      math(EXPR changed "${changed} + 1")
    endif()
  endif()
  if(NOT line STREQUAL "")
    string(APPEND output "${line}\r\n")
  endif()
endforeach()
if(NOT changed EQUAL 1)
  message(FATAL_ERROR "${MSI}: ${changed} Upgrade rows for ${upgrade_property}, expected one:\n${table}")
endif()
file(WRITE Upgrade.idt "${output}")
execute_process(COMMAND ${MSIBUILD} ${MSI} -i Upgrade.idt COMMAND_ERROR_IS_FATAL ANY)
