# Little CMS 2 (Debian liblcms2-dev; for Windows cross-built into a prefix on
# CMAKE_PREFIX_PATH by scripts/windows-deps.sh). Defines LCMS2::LCMS2.
find_path(LCMS2_INCLUDE_DIR lcms2.h)
find_library(LCMS2_LIBRARY NAMES lcms2 liblcms2)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LCMS2 REQUIRED_VARS LCMS2_LIBRARY LCMS2_INCLUDE_DIR)

if(LCMS2_FOUND AND NOT TARGET LCMS2::LCMS2)
  add_library(LCMS2::LCMS2 UNKNOWN IMPORTED)
  set_target_properties(LCMS2::LCMS2 PROPERTIES
    IMPORTED_LOCATION "${LCMS2_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LCMS2_INCLUDE_DIR}"
    # C++17 has no "register"; lcms2.h leaves it out on request.
    INTERFACE_COMPILE_DEFINITIONS CMS_NO_REGISTER_KEYWORD=1)
endif()
mark_as_advanced(LCMS2_INCLUDE_DIR LCMS2_LIBRARY)
