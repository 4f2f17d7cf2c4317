// libFuzzer target over the decode: the bytes are a JPEG file, its last two
// bytes (libjpeg ignores what follows the end marker) also choose the pixel
// limit. Each input is decoded twice, to the full picture and reduced while
// decoding, brought upright and within the limit; its Exif goes through both
// metadata filters and its markers through the copy's replacement. Beyond
// "no crash" it checks that only our own exceptions leave the engine, that
// the reduction while decoding gives exactly the pixels of the reduction
// afterwards, that the result keeps the limit, and that every Exif written
// reads back and fits its segment.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "engine/decode_budget.h"
#include "engine/downscale.h"
#include "engine/exif_filter.h"
#include "engine/exif_tiff.h"
#include "engine/fit_to_limit.h"
#include "engine/formats/jpeg_decode.h"
#include "engine/jpeg_markers.h"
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

// An Exif segment that reads back as what it says it is.
void checkWrittenExif(const std::vector<std::uint8_t>& segment)
{
    if (segment.empty())
        return;
    FUZZ_CHECK(segment.size() <= 65533 && std::memcmp(segment.data(), "Exif\0\0", 6) == 0);
    FUZZ_CHECK(readExifDirectories(std::span(segment).subspan(6)).has_value());
}

// The metadata paths: the Exif filters on the raw segment, and the copy's
// marker replacement on the whole file, whatever the decoder made of it.
void filterMetadata(const std::uint8_t* data, std::size_t size, std::span<const std::uint8_t> exif)
{
    for (const MetadataMode mode : {MetadataMode::DateAndCamera, MetadataMode::WithoutLocation}) {
        for (const bool reencoded : {true, false})
            checkWrittenExif(exifForOutput(exif, mode, {{640, 480}, reencoded, reencoded}).segment);
    }
    const std::vector<std::uint8_t> copy =
        withReplacedMetadata({data, size}, [](std::span<const std::uint8_t> tiff, PictureSize frame) {
            const ExifForOutput out = exifForOutput(tiff, MetadataMode::WithoutLocation, {frame, false, false});
            checkWrittenExif(out.segment);
            return out.segment;
        });
    FUZZ_CHECK(copy.size() >= 2 && copy.size() <= size + 65536);
}

void decodeOne(const std::uint8_t* data, std::size_t size)
{
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        static const std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
        const auto exifAt = std::search(data, data + size, std::begin(kExif), std::end(kExif));
        filterMetadata(data, size,
                       exifAt == data + size ? std::span<const std::uint8_t>{}
                                             : std::span<const std::uint8_t>(exifAt + 6, data + size));
    }
    // Large frames cost time, not coverage; large_frame_fuzzer takes them.
    const FrameShape shape = readFrameShape(data, size);
    if (shape.width * shape.height > fuzz::kMaxPixels)
        return;
    const int limit = pixelLimitOf(data, size);

    DecodedPhoto full = decodeJpeg(data, size);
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
    DecodedPhoto reduced = decodeJpeg(data, size, [&](int orientation, int width, int height) {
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
