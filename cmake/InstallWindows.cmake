# Install rules on Windows: one folder that runs from anywhere, as the zip and
# the installer ship it. The programs with every DLL they load (Qt,
# libjpeg-turbo, the mingw-w64 run-time, and libheif with its decoder, which
# they load from their own folder for the first HEIC file), the platform and
# style plugins in the folders Qt looks for beside the programs, Qt's German
# texts, qt.conf, the icon and LIESMICH.txt.
set(FOTOSCHLANK_APP_ID de.fotoschlank.Fotoschlank)
set(windows_data ${PROJECT_SOURCE_DIR}/data/windows)

install(TARGETS Fotoschlank fotoschlank-batch RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# Qt's German texts are the same files on every system: Debian's.
find_file(FOTOSCHLANK_QTBASE_DE qtbase_de.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${FOTOSCHLANK_QTBASE_DE} DESTINATION translations)
install(FILES ${windows_data}/qt.conf DESTINATION .)
configure_file(${windows_data}/LIESMICH.txt ${PROJECT_BINARY_DIR}/LIESMICH.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/LIESMICH.txt ${PROJECT_SOURCE_DIR}/data/doc/copyright DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${FOTOSCHLANK_APP_ID}.ico DESTINATION . RENAME Fotoschlank.ico)
# The libraries' licence texts and the Debian source packages they were
# built from, as scripts/windows-deps.sh left them in their prefixes.
foreach(prefix ${CMAKE_PREFIX_PATH})
  if(IS_DIRECTORY ${prefix}/share/licenses)
    install(DIRECTORY ${prefix}/share/licenses/ DESTINATION Lizenzen)
  endif()
endforeach()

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
install(CODE "
  set(FOTOSCHLANK_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(FOTOSCHLANK_DLL_DIRS \"${dll_dirs}\")
  set(FOTOSCHLANK_DLL_DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
  set(FOTOSCHLANK_DLL_USERS
      \"\${CMAKE_INSTALL_PREFIX}/Fotoschlank.exe\" \"\${CMAKE_INSTALL_PREFIX}/fotoschlank-batch.exe\"
      \"\${CMAKE_INSTALL_PREFIX}/platforms/qwindows.dll\" \"\${CMAKE_INSTALL_PREFIX}/styles/qwindowsvistastyle.dll\")
  set(FOTOSCHLANK_DLL_LOADED ${LIBHEIF_RUNTIME_NAME})
  include(\"${PROJECT_SOURCE_DIR}/cmake/CopyWindowsDlls.cmake\")")

# The DLLs come with their symbols (libstdc++ 23 MB, without them 2 MB).
install(CODE "
  file(GLOB_RECURSE dlls \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(dll IN LISTS dlls)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \"\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")
