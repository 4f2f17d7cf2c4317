# libheif (Debian libheif-dev; for Windows cross-built into a prefix on
# CMAKE_PREFIX_PATH by scripts/windows-deps.sh). The programs load it at run
# time (engine/formats/libheif_functions.h) and take only its headers at build time.
# Defines LIBHEIF::Headers, LIBHEIF_VERSION ("1.15.1"), LIBHEIF_VERSION_MAJOR
# and LIBHEIF_VERSION_MINOR, and LIBHEIF_RUNTIME_NAME, the name the programs
# load it by: its soname on Linux (libheif sets it to its major version), the
# DLL's on Windows.
find_path(LIBHEIF_INCLUDE_DIR libheif/heif.h)

if(LIBHEIF_INCLUDE_DIR AND EXISTS "${LIBHEIF_INCLUDE_DIR}/libheif/heif_version.h")
  file(STRINGS "${LIBHEIF_INCLUDE_DIR}/libheif/heif_version.h" version_line
       REGEX "^#define LIBHEIF_VERSION \"[0-9]+\\.[0-9]+\\.[0-9]+\"")
  string(REGEX REPLACE "^#define LIBHEIF_VERSION \"([0-9.]+)\".*" "\\1" LIBHEIF_VERSION "${version_line}")
  string(REPLACE "." ";" version_parts "${LIBHEIF_VERSION}")
  list(GET version_parts 0 LIBHEIF_VERSION_MAJOR)
  list(GET version_parts 1 LIBHEIF_VERSION_MINOR)
  unset(version_line)
  unset(version_parts)
endif()

if(WIN32)
  set(LIBHEIF_RUNTIME_NAME libheif.dll)
else()
  set(LIBHEIF_RUNTIME_NAME libheif.so.${LIBHEIF_VERSION_MAJOR})
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LIBHEIF REQUIRED_VARS LIBHEIF_INCLUDE_DIR LIBHEIF_VERSION_MAJOR
                                  VERSION_VAR LIBHEIF_VERSION)

if(LIBHEIF_FOUND AND NOT TARGET LIBHEIF::Headers)
  add_library(LIBHEIF::Headers INTERFACE IMPORTED)
  set_target_properties(LIBHEIF::Headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${LIBHEIF_INCLUDE_DIR}")
endif()
mark_as_advanced(LIBHEIF_INCLUDE_DIR)
