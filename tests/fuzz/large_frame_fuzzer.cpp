// libFuzzer target for large frames and the decode budget: frames up to the
// decoder's own limits, decoded as the shrink does it for a large photo,
// reduced while decoding to a small pixel limit. Slow by nature (a frame
// with few data still walks all its blocks), so it runs apart from the fast
// targets. Beyond "no crash" it checks that a frame whose estimate lies
// above the budget or the frame limit is refused before it is decoded, that
// a decode that passes the budget keeps the limit, and that only our own
// exceptions leave the engine.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/decode_budget.h"
#include "engine/fit_to_limit.h"
#include "engine/formats/jpeg_decode.h"
#include "runtime/errors.h"
#include "tests/fuzz/fuzz_check.h"

namespace fotoschlank {
namespace {

// The limit comes from the last byte, so that a mutation can change it.
int pixelLimitOf(const std::uint8_t* data, std::size_t size)
{
    return size == 0 ? 256 : 16 + data[size - 1];
}

void decodeLarge(const std::uint8_t* data, std::size_t size)
{
    const FrameShape shape = readFrameShape(data, size);
    const int limit = pixelLimitOf(data, size);
    bool refusedBeforehand = false;
    std::optional<PictureSize> wanted;

    try {
        const DecodedPhoto decoded = decodeJpeg(data, size, [&](int orientation, int width, int height) {
            FUZZ_CHECK(width == shape.width && height == shape.height);
            wanted = storedSizeWithinLimit(orientation, width, height, limit);
            const int bytesPerPixel = shape.outputChannels == 1 ? 1 : 3;
            const DecodeCost cost = decodeCost(shape, wanted, bytesPerPixel, kDecodeStripRows);
            refusedBeforehand = shape.width * shape.height > kMaxFramePixels || cost.total() > decodeMemoryBudget();
            return wanted;
        });
        FUZZ_CHECK(!refusedBeforehand);
        FUZZ_CHECK(decoded.reduced == wanted.has_value());
        if (wanted)
            FUZZ_CHECK(decoded.picture.width() == wanted->width && decoded.picture.height() == wanted->height);
    } catch (const EOutOfResources&) {
        // Refused: by the estimate, or on the way (too many scans).
    }
}

}  // namespace
}  // namespace fotoschlank

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        fotoschlank::decodeLarge(data, size);
    } catch (const fotoschlank::Error&) {
        // A JPEG error with its German message: what users see.
    }
    return 0;
}
