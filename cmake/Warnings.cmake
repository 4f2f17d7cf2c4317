# Warnings for every target of ours; -Werror in CI, sanitizers for the checked build.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(FOTOSCHLANK_WERROR)
  add_compile_options(-Werror)
endif()
if(FOTOSCHLANK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
