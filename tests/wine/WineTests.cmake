# Tests of the Windows build, run under wine: GoogleTest built from Debian's
# sources in /usr/src/googletest (its targets named GTest::gtest and so on),
# one fresh wine prefix per ctest run (the fixture "wine": prepared first,
# its wineserver stopped last), and every test program started through the
# emulator of cmake/Windows.cmake.
set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is built for the tests only" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main gmock gmock_main)
  set_target_properties(${library} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
endforeach()

add_test(NAME wine_prefix COMMAND ${CMAKE_CURRENT_LIST_DIR}/prepare-prefix.sh ${FOTOSCHLANK_WINE_PREFIX})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
add_test(NAME wine_server_stop COMMAND env WINEPREFIX=${FOTOSCHLANK_WINE_PREFIX} ${FOTOSCHLANK_WINESERVER} -k)
set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine)
