# The Debian package (scripts/package.sh): CPack's DEB generator over the
# install rules. Depends come from the binaries through dpkg-shlibdeps, plus
# what the programs load at run time that no link shows.
set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME fotoschlank)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Fotoschlank maintainers <maintainers@fotoschlank.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make holiday photos small enough for e-mail and upload")
# Debian wants the long description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Fotoschlank shrinks the JPEG photos of a folder. Every photo larger than
the size target (default 200 kB) is scaled down so that neither side exceeds
the pixel limit (default 1024) and saved again at falling JPEG quality until
it fits; smaller photos are copied unchanged. The results go to the subfolder
Komprimiert; the original photos are only read.

The package holds the window Fotoschlank, which speaks German, and the
command-line tool fotoschlank-batch for scripts.")

# fotoschlank_1.2_amd64.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's German texts (loaded as qtbase_de), the window's font, the ICU that
# the tool loads for names beyond ASCII (the version built against), and the
# libheif that both load for the first HEIC file: its package carries the
# soname's number, and its minor version must be no older than the headers'
# (the decoding options are filled as they declare them).
find_package(ICU REQUIRED COMPONENTS i18n)
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_VERSION}")
set(libheif_package "libheif${LIBHEIF_VERSION_MAJOR} (>= ${LIBHEIF_VERSION_MAJOR}.${LIBHEIF_VERSION_MINOR})")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2, libicu${icu_major}, ${libheif_package}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
