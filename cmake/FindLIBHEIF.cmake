# libheif (Debian libheif-dev; for Windows cross-built into a prefix on
# CMAKE_PREFIX_PATH by scripts/windows-deps.sh). Defines LIBHEIF::LIBHEIF.
find_path(LIBHEIF_INCLUDE_DIR libheif/heif.h)
find_library(LIBHEIF_LIBRARY NAMES heif libheif)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LIBHEIF REQUIRED_VARS LIBHEIF_LIBRARY LIBHEIF_INCLUDE_DIR)

if(LIBHEIF_FOUND AND NOT TARGET LIBHEIF::LIBHEIF)
  add_library(LIBHEIF::LIBHEIF UNKNOWN IMPORTED)
  set_target_properties(LIBHEIF::LIBHEIF PROPERTIES
    IMPORTED_LOCATION "${LIBHEIF_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LIBHEIF_INCLUDE_DIR}")
endif()
mark_as_advanced(LIBHEIF_INCLUDE_DIR LIBHEIF_LIBRARY)
