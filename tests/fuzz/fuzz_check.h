// What the fuzz targets share: the frame size the fast ones skip above, and a
// check that aborts with its condition, so that libFuzzer keeps the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fotoschlank::fuzz {

// Larger frames are skipped by the fast targets: the decoder's paths are the
// same for a 64 x 64 frame as for a photo, and a small frame decodes in
// well under a millisecond even with the sanitizers, so that the targets make
// hundreds of runs a second. large_frame_fuzzer takes the large frames.
inline constexpr std::int64_t kMaxPixels = 1 << 12;

}  // namespace fotoschlank::fuzz

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
