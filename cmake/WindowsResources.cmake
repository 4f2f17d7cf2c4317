# The Windows programs' resources: icon, version information and manifest,
# from one template for both. The window program is a GUI program there (no
# console window opens with it).
set(FOTOSCHLANK_RC_ICON ${PROJECT_SOURCE_DIR}/data/icons/de.fotoschlank.Fotoschlank.ico)
set(FOTOSCHLANK_RC_MANIFEST ${PROJECT_SOURCE_DIR}/data/windows/program.manifest)

function(fotoschlank_windows_resources target description)
  set(FOTOSCHLANK_RC_NAME ${target})
  set(FOTOSCHLANK_RC_DESCRIPTION ${description})
  set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

fotoschlank_windows_resources(Fotoschlank "Fotoschlank: JPEG-Fotos eines Ordners verkleinern")
fotoschlank_windows_resources(fotoschlank-batch "Fotoschlank fuer die Kommandozeile")
set_target_properties(Fotoschlank PROPERTIES WIN32_EXECUTABLE ON)
