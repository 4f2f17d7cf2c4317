# Install rules: the two programs, the desktop entry, the icon, the AppStream
# metadata, the manual pages and the package documentation, laid out by
# GNUInstallDirs, so that CMAKE_INSTALL_PREFIX and DESTDIR are honoured.
include(GNUInstallDirs)

set(FOTOSCHLANK_APP_ID de.fotoschlank.Fotoschlank)
set(FOTOSCHLANK_ICON_SIZES 16 32 48 64 128 256)
set(data_dir ${PROJECT_SOURCE_DIR}/data)

install(TARGETS Fotoschlank fotoschlank-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${data_dir}/${FOTOSCHLANK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data_dir}/${FOTOSCHLANK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${data_dir}/icons/scalable/${FOTOSCHLANK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${FOTOSCHLANK_ICON_SIZES})
  install(FILES ${data_dir}/icons/${size}x${size}/${FOTOSCHLANK_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the changelog go out compressed, as Debian wants them;
# gzip -n leaves out name and time, so the same sources give the same bytes.
find_program(FOTOSCHLANK_GZIP gzip REQUIRED)
set(compressed_dir ${PROJECT_BINARY_DIR}/compressed)
set(compressed_files)
foreach(source man/fotoschlank-batch.1 man/Fotoschlank.1 data/doc/changelog)
  get_filename_component(name ${source} NAME)
  set(copy ${compressed_dir}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${copy}
    COMMAND ${FOTOSCHLANK_GZIP} -9nf ${copy}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND compressed_files ${copy}.gz)
endforeach()
add_custom_target(fotoschlank_compressed_docs ALL DEPENDS ${compressed_files})

install(FILES ${compressed_dir}/fotoschlank-batch.1.gz ${compressed_dir}/Fotoschlank.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The package's name is in lower case, the documentation folder follows it.
install(FILES ${data_dir}/doc/copyright ${compressed_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/fotoschlank)
