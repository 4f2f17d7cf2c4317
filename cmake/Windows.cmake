# The Windows build (preset "windows"): cross-built with mingw-w64 against the
# libraries of scripts/windows-deps.sh, its tests run under wine. Each ctest
# run prepares one fresh wine prefix in the build folder (the fixture
# "wine"); every test program runs through build/windows/wine-run, which
# finds the DLLs and Qt's plugins where they were built.
if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()

# The folders of the DLLs the programs load: the cross-built libraries and
# the mingw-w64 runtime (libstdc++, libgcc, winpthread).
set(fotoschlank_dll_dirs)
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND fotoschlank_dll_dirs "${prefix}/bin")
endforeach()
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE libstdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(libstdcxx_dir "${libstdcxx_dll}" DIRECTORY)
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
  OUTPUT_VARIABLE winpthread_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(winpthread_dir "${winpthread_dll}" DIRECTORY)
list(APPEND fotoschlank_dll_dirs "${libstdcxx_dir}" "${winpthread_dir}")
set(FOTOSCHLANK_DLL_DIRS "${fotoschlank_dll_dirs}" CACHE INTERNAL "folders of the DLLs the Windows programs load")

# libheif beside every program of the build.
include(${CMAKE_CURRENT_LIST_DIR}/LoadedDlls.cmake)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL fotoschlank_copy_loaded_dlls)

if(BUILD_TESTING)
  find_program(FOTOSCHLANK_WINE NAMES wine wine64 REQUIRED)
  find_program(FOTOSCHLANK_WINEBOOT wineboot REQUIRED)
  find_program(FOTOSCHLANK_WINESERVER NAMES wineserver PATHS /usr/lib/wine REQUIRED)
  set(FOTOSCHLANK_WINE_PREFIX "${PROJECT_BINARY_DIR}/wine-prefix")
  string(REPLACE ";" " " wine_dll_dirs "${FOTOSCHLANK_DLL_DIRS}")
  # Qt's plugins (platforms/, styles/) lie beside its DLLs' folder.
  set(wine_qt_plugins "")
  if(TARGET Qt6::Core)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
    if(qt_core_dll)
      get_filename_component(qt_prefix "${qt_core_dll}" DIRECTORY)
      get_filename_component(qt_prefix "${qt_prefix}" DIRECTORY)
      set(wine_qt_plugins "${qt_prefix}/plugins")
    endif()
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/tests/wine/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
endif()
