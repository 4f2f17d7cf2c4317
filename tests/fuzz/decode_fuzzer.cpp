// libFuzzer target over the decode: the bytes are a JPEG file, its last two
// bytes (libjpeg ignores what follows the end marker) also choose the pixel
// limit. Each input is decoded twice, to the full picture and reduced while
// decoding, brought upright and within the limit. Beyond "no crash" it
// checks that only our own exceptions leave the engine, that the reduction
// while decoding gives exactly the pixels of the reduction afterwards, and
// that the result keeps the limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/decode_budget.h"
#include "engine/downscale.h"
#include "engine/fit_to_limit.h"
#include "engine/jpeg_decode.h"
#include "engine/orientation.h"
#include "runtime/errors.h"
#include "tests/fuzz/fuzz_check.h"

namespace fotoschlank {
namespace {

int pixelLimitOf(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 1024;
    return ((data[size - 2] << 8) | data[size - 1]) % 1100;  // 0 included
}

bool samePixels(const Picture& a, const Picture& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        if (a.stride() != 0 && std::memcmp(a.row(y), b.row(y), a.stride()) != 0)
            return false;
    }
    return true;
}

void decodeOne(const std::uint8_t* data, std::size_t size)
{
    // Large frames cost time, not coverage; the bomb tests cover them.
    const FrameShape shape = readFrameShape(data, size);
    if (shape.width * shape.height > fuzz::kMaxPixels)
        return;
    const int limit = pixelLimitOf(data, size);

    DecodedJpeg full = decodeJpeg(data, size);
    FUZZ_CHECK(full.frame.width == full.picture.width() && full.frame.height == full.picture.height());
    FUZZ_CHECK(full.orientation >= 1 && full.orientation <= 8);
    if (full.picture.format() == PixelFormat::Gray8) {
        FUZZ_CHECK(full.picture.paletteSize() >= 1 && full.picture.paletteSize() <= 256);
        for (int y = 0; y < full.picture.height(); ++y) {
            for (int x = 0; x < full.picture.width(); ++x)
                FUZZ_CHECK(full.picture.row(y)[x] < full.picture.paletteSize());
        }
    }

    const auto wanted = storedSizeWithinLimit(full.orientation, full.frame.width, full.frame.height, limit);
    DecodedJpeg reduced = decodeJpeg(data, size, [&](int orientation, int width, int height) {
        FUZZ_CHECK(orientation == full.orientation && width == full.frame.width && height == full.frame.height);
        return wanted;
    });
    FUZZ_CHECK(reduced.reduced == wanted.has_value());
    if (wanted) {
        FUZZ_CHECK(samePixels(reduced.picture, boxReduce(full.picture, *wanted)));
    }

    const int orientation = full.orientation;
    const Picture upright = AendereBildGroesse(std::move(full.picture), orientation, limit);
    FUZZ_CHECK(upright.width() <= limit && upright.height() <= limit);
    if (wanted)
        FUZZ_CHECK(samePixels(upright, orient(std::move(reduced.picture), orientation)));
}

}  // namespace
}  // namespace fotoschlank

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        fotoschlank::decodeOne(data, size);
    } catch (const fotoschlank::Error&) {
        // A JPEG or resource error with its German message: what users see.
    }
    // Any other exception leaves this function, and libFuzzer reports it.
    return 0;
}
