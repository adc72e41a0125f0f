# GoogleTest for a cross-build: Debian ships its sources (package googletest) rather
# than libraries for the target, so they are compiled here with the same toolchain.
set(RAVELKIT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for cross-builds")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${RAVELKIT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(library gtest gtest_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
