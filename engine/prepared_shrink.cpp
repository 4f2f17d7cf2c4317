#include "engine/prepared_shrink.h"

#include <utility>

#include "engine/shrink_stages.h"
#include "engine/source_file.h"
#include "runtime/photo_names.h"

namespace fotoschlank {

std::optional<PreparedShrink> prepareShrink(const std::string& source, const ShrinkValues& values,
                                            const std::atomic<bool>& cancelled)
{
    SourceFile file(source, SourceFile::Purpose::Decode);
    const bool heic = isHeicName(source);
    if ((static_cast<std::int64_t>(file.size()) <= values.copyTarget && !heic) || cancelled)
        return std::nullopt;
    PreparedShrink prepared;
    prepared.source = file.status();
    prepared.values = values;
    UprightPicture upright;
    {
        // The source's bytes go before the encoding needs memory.
        const SourceBytes read = readSource(file);
        if (cancelled)
            return std::nullopt;
        DecodedJpeg decoded = heic ? decodeHeicSource(read.bytes) : decodeSource(read.bytes, values.earlyLimit);
        if (cancelled)
            return std::nullopt;
        upright = uprightWithinLimit(std::move(decoded), read.bytes, values.limit);
    }
    if (cancelled)
        return std::nullopt;
    const SavedEncoding saved = encodeWithinTarget(upright, values.target, values.metadata, prepared.encoded);
    prepared.result = reencodedResult(upright, saved, values.target);
    return prepared;
}

}  // namespace fotoschlank
