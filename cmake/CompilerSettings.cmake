# One place for the flags every target of ours builds with, per compiler: GCC and Clang
# (MinGW-w64 among them) in one branch, MSVC (and clang-cl) in the other.
add_library(ravelkit_compiler_settings INTERFACE)
if(MSVC)
  target_compile_options(ravelkit_compiler_settings INTERFACE /W4 /permissive-)
  if(RAVELKIT_WERROR)
    target_compile_options(ravelkit_compiler_settings INTERFACE /WX)
  endif()
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(ravelkit_compiler_settings INTERFACE -Wall -Wextra -Wpedantic -Wold-style-cast)
  if(RAVELKIT_WERROR)
    target_compile_options(ravelkit_compiler_settings INTERFACE -Werror)
  endif()
endif()
target_compile_definitions(ravelkit_compiler_settings INTERFACE QT_NO_CAST_FROM_ASCII
                                                                QT_DISABLE_DEPRECATED_BEFORE=0x060400)
# The Windows program is the same whatever folder it is built in and whenever: no source
# path in the binaries, and no link time in the PE headers (the strip that follows
# writes SOURCE_DATE_EPOCH there, which scripts/windows.sh sets to the last commit's).
# The build folder is not mapped: the files generated there name no path in the program,
# and the same options in every build folder let ccache share objects between them.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(ravelkit_compiler_settings INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
  target_link_options(ravelkit_compiler_settings INTERFACE -Wl,--no-insert-timestamp)
endif()
# MinGW's GCC 12 sees overlapping copies inside std::string's own code when optimising
# (GCC bug 105329, a false alarm fixed in GCC 13); the Windows cross-build, optimised
# and with -Werror, would stop on it.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ravelkit_compiler_settings INTERFACE -Wno-restrict)
endif()

# Under the sanitizers, everything in the tree is built and linked with them (the
# sanitizer and fuzz presets), and the first finding ends the program.
if(RAVELKIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
