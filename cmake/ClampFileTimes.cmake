# Run by CPack after it has put a package's files in place and before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): every file, folder and link gets the time SOURCE_DATE_EPOCH
# names (scripts/package.sh sets it to the last commit's), as Debian's reproducible
# builds clamp them, so that two builds of one commit give the same package whatever
# the time of the checkout and of the build. Without SOURCE_DATE_EPOCH the times stay.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  return()
endif()
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -newermt "@$ENV{SOURCE_DATE_EPOCH}"
                        -exec touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} {} +
                COMMAND_ERROR_IS_FATAL ANY)
