#include "run/window_shrink.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/shrink_stages.h"
#include "runtime/errors.h"
#include "runtime/str_to_int.h"

namespace fotoschlank {

namespace {

std::int64_t sizeTargetBytes(const FieldTexts& fields)
{
    return std::int64_t{StrToInt(fields.sizeTargetKb())} * 1000;
}

std::optional<int> earlyPixelLimit(const FieldTexts& fields)
{
    try {
        return StrToInt(fields.pixelLimit());
    } catch (const EConvertError&) {
        return std::nullopt;  // reported at the reading after decoding, if still invalid then
    }
}

}  // namespace

ShrinkResult VerkleinereDatei(const std::string& Quelle, const std::string& Ziel, const FieldTexts& fields)
{
    if (measureSource(Quelle) <= sizeTargetBytes(fields))
        return copiedResult(copySource(Quelle, Ziel));

    UprightPicture upright;
    unsigned permissions = 0;
    {
        const SourceBytes source = readSource(Quelle);
        permissions = source.permissions;
        DecodedJpeg decoded = decodeSource(source.bytes, earlyPixelLimit(fields));
        upright = uprightWithinLimit(std::move(decoded), source.bytes, StrToInt(fields.pixelLimit()));
    }
    const SavedEncoding saved = saveWithinTarget(upright.picture, sizeTargetBytes(fields), Ziel, permissions);
    return reencodedResult(upright, saved);
}

}  // namespace fotoschlank
