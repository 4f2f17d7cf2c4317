# The programs load libheif while they run, from their own folder only
# (platform/shared_library.h); in the build tree the search path that
# tests/wine/wine-run sets does not reach it there. So the build copies it,
# with the DLLs it imports, beside every program of the build, tests
# included, as the install does beside the two programs.
# Expects FOTOSCHLANK_DLL_DIRS, CMAKE_OBJDUMP and LIBHEIF_RUNTIME_NAME.

# The folders that hold a program of `dir` or of the folders below it.
function(fotoschlank_program_folders dir out)
  set(folders)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
      if(NOT folder)
        get_target_property(folder ${target} BINARY_DIR)
      endif()
      list(APPEND folders "${folder}")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    fotoschlank_program_folders("${subdir}" below)
    list(APPEND folders ${below})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()

# Run once every program is defined: cmake_language(DEFER CALL ...).
function(fotoschlank_copy_loaded_dlls)
  find_file(FOTOSCHLANK_LOADED_DLL ${LIBHEIF_RUNTIME_NAME} PATHS ${FOTOSCHLANK_DLL_DIRS}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(script "${CMAKE_BINARY_DIR}/copy-loaded-dlls.cmake")
  file(WRITE "${script}"
       "set(FOTOSCHLANK_OBJDUMP \"${CMAKE_OBJDUMP}\")\n"
       "set(FOTOSCHLANK_DLL_DIRS \"${FOTOSCHLANK_DLL_DIRS}\")\n"
       "set(FOTOSCHLANK_DLL_USERS \"\")\n"
       "set(FOTOSCHLANK_DLL_LOADED \"${LIBHEIF_RUNTIME_NAME}\")\n"
       "include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CopyWindowsDlls.cmake\")\n")
  fotoschlank_program_folders("${CMAKE_SOURCE_DIR}" folders)
  set(copies)
  foreach(folder IN LISTS folders)
    set(copy "${folder}/${LIBHEIF_RUNTIME_NAME}")
    # Touched after the copy, which keeps the source's time, so that the
    # copy is newer than what it depends on.
    add_custom_command(OUTPUT "${copy}"
      COMMAND ${CMAKE_COMMAND} -DFOTOSCHLANK_DLL_DESTINATION=${folder} -P ${script}
      COMMAND ${CMAKE_COMMAND} -E touch "${copy}"
      DEPENDS "${FOTOSCHLANK_LOADED_DLL}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CopyWindowsDlls.cmake"
      COMMENT "${LIBHEIF_RUNTIME_NAME} beside the programs of ${folder}"
      VERBATIM)
    list(APPEND copies "${copy}")
  endforeach()
  add_custom_target(fotoschlank_loaded_dlls ALL DEPENDS ${copies})
endfunction()
