/*
 * Runs the measuring, decoding and encoding steps of a file's turn without writing, and records
 * the source status and values by which shrinkFile later decides whether the encoding still fits.
 */
#include "engine/prepared_shrink.h"

#include <utility>

#include "engine/shrink_pipeline.h"
#include "engine/source_file.h"

namespace fotoschlank {

std::optional<PreparedShrink> prepareShrink(const std::string& source, const ShrinkValues& values,
                                            const std::atomic<bool>& cancelled)
{
    const PhotoFormat named = formatNamed(source);
    if (!mustReencode(measureSourceWithHead(source), values.copyTarget, named) || cancelled)
        return std::nullopt;
    SourceFile file(source, SourceFile::Purpose::Decode);
    ValuesRead points(values);
    std::optional<EncodedPhoto> encoded = encodePhoto(file, named, values.metadata, points, &cancelled);
    if (!encoded)
        return std::nullopt;
    PreparedShrink prepared;
    // Taken from the file that was opened for decoding, so it describes the bytes encoded, not the
    // earlier measurement.
    prepared.source = file.status();
    prepared.values = values;
    prepared.encoded = std::move(encoded->bytes);
    prepared.result = encoded->result;
    return prepared;
}

}  // namespace fotoschlank
