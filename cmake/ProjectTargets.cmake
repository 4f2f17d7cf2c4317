# Settings every target of ours takes by linking two interface targets:
# fotoschlank_headers (PUBLIC) puts the source root on the include path, so
# that every header is named by its layer ("engine/picture.h") and no layer's
# header can shadow another's; fotoschlank_warnings (PRIVATE) turns the
# warnings on. Warnings become errors through CMAKE_COMPILE_WARNING_AS_ERROR,
# which the checked presets set.
add_library(fotoschlank_headers INTERFACE)
target_include_directories(fotoschlank_headers INTERFACE ${PROJECT_SOURCE_DIR})

add_library(fotoschlank_warnings INTERFACE)
target_compile_options(fotoschlank_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)

# The sanitizers cover every object of the build, tests included.
if(FOTOSCHLANK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(FOTOSCHLANK_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
