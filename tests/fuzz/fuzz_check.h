// What the fuzz targets share: the frame size they skip above, and a check
// that aborts with its condition, so that libFuzzer keeps the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fotoschlank::fuzz {

// Larger frames are skipped for speed, as OSS-Fuzz's libjpeg-turbo targets do.
inline constexpr std::int64_t kMaxPixels = 1 << 20;

}  // namespace fotoschlank::fuzz

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
