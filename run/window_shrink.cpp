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

namespace {

// The steps of both forms; `copy` and `save` put the output in its place.
template <typename Copy, typename Save>
ShrinkResult shrinkWithFields(const std::string& Quelle, const FieldTexts& fields, Copy copy, Save save)
{
    if (measureSource(Quelle) <= sizeTargetBytes(fields))
        return copiedResult(copy());

    UprightPicture upright;
    unsigned permissions = 0;
    {
        const SourceBytes source = readSource(Quelle);
        permissions = source.permissions;
        DecodedJpeg decoded = decodeSource(source.bytes, earlyPixelLimit(fields));
        upright = uprightWithinLimit(std::move(decoded), source.bytes, StrToInt(fields.pixelLimit()));
    }
    return reencodedResult(upright, save(upright, sizeTargetBytes(fields), permissions));
}

}  // namespace

ShrinkResult VerkleinereDatei(const std::string& Quelle, const std::string& Ziel, const FieldTexts& fields)
{
    return shrinkWithFields(
        Quelle, fields, [&] { return copySource(Quelle, Ziel); },
        [&](const UprightPicture& upright, std::int64_t targetBytes, unsigned permissions) {
            return saveWithinTarget(upright, targetBytes, MetadataMode::None, Ziel, permissions);
        });
}

ShrinkResult VerkleinereDatei(const std::string& Quelle, const OutputFolder& folder, const std::string& name,
                              const FieldTexts& fields)
{
    return shrinkWithFields(
        Quelle, fields, [&] { return copySource(Quelle, folder, name); },
        [&](const UprightPicture& upright, std::int64_t targetBytes, unsigned permissions) {
            return saveWithinTarget(upright, targetBytes, MetadataMode::None, folder, name, permissions);
        });
}

}  // namespace fotoschlank
