# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads,
# which std::thread needs). Used for the Windows programs and for the
# libraries they are built against.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(FOTOSCHLANK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FOTOSCHLANK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FOTOSCHLANK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FOTOSCHLANK_MINGW_TRIPLET}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Look for libraries and headers only in the target's folders and the
# prefixes given (the cross-built dependencies), for programs only on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${FOTOSCHLANK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Prefixes named in CMAKE_PREFIX_PATH lie outside the root; search them as they are.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
