# The fuzz build (FOTOSCHLANK_FUZZ): clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer over every object of ours, linked against a
# libjpeg-turbo built from Debian's source package with the same
# instrumentation (scripts/fuzz-libjpeg.sh, cached between runs). The system
# library is not instrumented, so its bugs and branches would stay unseen.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "FOTOSCHLANK_FUZZ needs clang (libFuzzer): configure with the preset \"fuzz\"")
endif()

if(NOT JPEG_LIBRARY)
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz-libjpeg.sh
    OUTPUT_VARIABLE fuzz_libjpeg_prefix
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE fuzz_libjpeg_result)
  if(NOT fuzz_libjpeg_result EQUAL 0)
    message(FATAL_ERROR "scripts/fuzz-libjpeg.sh failed")
  endif()
  set(JPEG_INCLUDE_DIR "${fuzz_libjpeg_prefix}/include" CACHE PATH "instrumented libjpeg-turbo" FORCE)
  set(JPEG_LIBRARY "${fuzz_libjpeg_prefix}/lib/libjpeg.a" CACHE FILEPATH "instrumented libjpeg-turbo" FORCE)
endif()
message(STATUS "Fuzz build against ${JPEG_LIBRARY}")

set(fotoschlank_fuzz_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(${fotoschlank_fuzz_sanitizers} -fsanitize=fuzzer-no-link)
add_link_options(-fsanitize=address,undefined)
