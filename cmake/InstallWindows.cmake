# Install rules on Windows: one folder that runs from anywhere, as the zip and
# the installer ship it. The programs with every DLL they load (Qt,
# libjpeg-turbo, the mingw-w64 run-time), the platform and style plugins in
# the folders Qt looks for beside the programs, Qt's German texts, qt.conf,
# the icon and LIESMICH.txt.
set(FOTOSCHLANK_APP_ID de.fotoschlank.Fotoschlank)
set(windows_data ${PROJECT_SOURCE_DIR}/data/windows)

install(TARGETS Fotoschlank fotoschlank-batch RUNTIME_DEPENDENCY_SET fotoschlank_dlls RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# Qt's German texts are the same files on every system: Debian's.
find_file(FOTOSCHLANK_QTBASE_DE qtbase_de.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${FOTOSCHLANK_QTBASE_DE} DESTINATION translations)
install(FILES ${windows_data}/qt.conf DESTINATION .)
configure_file(${windows_data}/LIESMICH.txt ${PROJECT_BINARY_DIR}/LIESMICH.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/LIESMICH.txt ${PROJECT_SOURCE_DIR}/data/doc/copyright DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${FOTOSCHLANK_APP_ID}.ico DESTINATION . RENAME Fotoschlank.ico)

# The DLLs are found in the prefixes of the cross-built libraries and in the
# compiler's run-time folders; what is found nowhere there is the system's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE stdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE pthread_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(stdcxx_dir ${stdcxx_dll} DIRECTORY REALPATH)
get_filename_component(pthread_dir ${pthread_dll} DIRECTORY REALPATH)
set(dll_dirs ${stdcxx_dir} ${pthread_dir})
foreach(prefix ${CMAKE_PREFIX_PATH})
  list(APPEND dll_dirs ${prefix}/bin)
endforeach()
set(dll_dir_regexes)
foreach(dir ${dll_dirs})
  list(APPEND dll_dir_regexes "^${dir}/")
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${CMAKE_OBJDUMP})
install(RUNTIME_DEPENDENCY_SET fotoschlank_dlls
        DESTINATION .
        DIRECTORIES ${dll_dirs}
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
        POST_INCLUDE_REGEXES ${dll_dir_regexes}
        POST_EXCLUDE_REGEXES ".*")

# libstdc++ comes with its symbols (23 MB); without them it is 2 MB.
install(CODE "
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    if(EXISTS \"\${CMAKE_INSTALL_PREFIX}/\${dll}\")
      execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \"\${CMAKE_INSTALL_PREFIX}/\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()")
