// libFuzzer target over the HEIC decode: the bytes are a HEIF file. The
// decode runs within a budget of its own, small enough that a file declaring
// a giant picture is refused before libheif decodes it; the picture that
// comes out must be the declared one, and its Exif must go through both
// metadata filters. Only our own exceptions may leave the engine.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/decode_budget.h"
#include "engine/exif_filter.h"
#include "engine/exif_tiff.h"
#include "engine/fit_to_limit.h"
#include "engine/formats/heic_decode.h"
#include "runtime/errors.h"
#include "tests/fuzz/fuzz_check.h"

namespace fotoschlank {
namespace {

// 64 MB: about 4 megapixels by heicDecodeCost, within the fuzzer's memory limit.
DecodeBudget& fuzzBudget()
{
    static DecodeBudget budget(std::int64_t{64} << 20);
    return budget;
}

void decodeOne(const std::uint8_t* data, std::size_t size)
{
    DecodedPhoto decoded = decodeHeic(data, size, fuzzBudget());
    FUZZ_CHECK(decoded.picture.format() == PixelFormat::Rgb24);
    FUZZ_CHECK(decoded.frame.width == decoded.picture.width() && decoded.frame.height == decoded.picture.height());
    FUZZ_CHECK(decoded.orientation == 1 && !decoded.reduced);
    FUZZ_CHECK(fuzzBudget().reserved() == 0);
    for (const MetadataMode mode : {MetadataMode::DateAndCamera, MetadataMode::WithoutLocation}) {
        const ExifForOutput exif = exifForOutput(decoded.metadata.exif, mode, {{64, 48}, true, true});
        if (!exif.segment.empty())
            FUZZ_CHECK(readExifDirectories(std::span(exif.segment).subspan(6)).has_value());
    }
    const Picture upright = AendereBildGroesse(std::move(decoded.picture), 1, 64);
    FUZZ_CHECK(upright.width() <= 64 && upright.height() <= 64);
}

}  // namespace
}  // namespace fotoschlank

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        fotoschlank::decodeOne(data, size);
    } catch (const fotoschlank::Error&) {
        // A HEIC or resource error with its German message: what users see.
    }
    // Any other exception leaves this function, and libFuzzer reports it.
    return 0;
}
