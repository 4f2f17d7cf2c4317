/*
 * Takes an open source through reading, decoding, turning upright and encoding, all in memory;
 * writing is left to the caller. Each stage hands its product to the next and the settings are
 * read between them, so the order of the calls is also the order of the readings. Cancelling is
 * looked at between stages only: a decoding or quality search under way runs to its end.
 */
#include "engine/shrink_pipeline.h"

#include <utility>

#include "engine/formats/photo_formats.h"
#include "engine/source_file.h"

namespace fotoschlank {

PhotoFormat formatNamed(const std::string& source)
{
    return photoFormatOfName(source).value_or(PhotoFormat::Jpeg);
}

bool mustReencode(const MeasuredSource& measured, std::int64_t copyTarget, PhotoFormat named)
{
    return measured.length > copyTarget || photoFormatOfBytes(measured.head, named).alwaysReencoded;
}

std::optional<EncodedPhoto> encodePhoto(SourceFile& file, PhotoFormat named, MetadataMode metadata,
                                        ShrinkSettings& points, const std::atomic<bool>* cancelled)
{
    const auto stop = [cancelled] { return cancelled != nullptr && cancelled->load(); };
    EncodedPhoto encoded;
    UprightPicture upright;
    {
        // The source's bytes are given up before the encoding needs memory.
        const SourceBytes read = readSource(file);
        encoded.permissions = read.permissions;
        encoded.modified = read.modified;
        if (stop())
            return std::nullopt;
        const PhotoFormatEntry& format = photoFormatOfBytes(read.bytes, named);
        DecodedPhoto decoded = format.decode(read.bytes, points.limitBeforeDecoding());
        if (stop())
            return std::nullopt;
        // The source's bytes must still be alive here: a limit that changed since the early
        // reading can make this decode them again.
        upright = uprightWithinLimit(std::move(decoded), read.bytes, points.limitAfterDecoding());
    }
    if (stop())
        return std::nullopt;
    const std::int64_t targetBytes = points.targetBeforeSearch();
    const SavedEncoding saved = encodeWithinTarget(upright, targetBytes, metadata, encoded.bytes);
    encoded.result = reencodedResult(upright, saved, targetBytes);
    return encoded;
}

}  // namespace fotoschlank
