/*
 * Carries out the single stages of shrinking, from measuring to the result. A re-encoding passes
 * from SourceBytes through DecodedPhoto and UprightPicture to SavedEncoding, a copy ends in a
 * SavedCopy, and either is turned into a ShrinkResult. The stages share no state: warnings,
 * metadata and permissions that a later one needs travel in those structs.
 */
#include "engine/shrink_stages.h"

#include <utility>

#include "engine/atomic_file.h"
#include "engine/fit_to_limit.h"
#include "engine/formats/photo_formats.h"
#include "engine/jpeg_encode.h"
#include "engine/jpeg_markers.h"
#include "engine/orientation.h"
#include "engine/quality_search.h"
#include "engine/source_file.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

// The encoding within the target, left in `buffer`; returns its quality.
int searchWithin(const Picture& picture, std::int64_t targetBytes, std::span<const std::uint8_t> exif,
                 std::vector<std::uint8_t>& buffer)
{
    // The span only views the segment, so its owner has to outlive the search; an empty span
    // encodes without Exif.
    return searchQuality(
               targetBytes,
               [&picture, exif](int quality, std::vector<std::uint8_t>& out) {
                   encodeJpeg(picture, quality, out, exif);
               },
               buffer)
        .quality;
}

// The APP1 segment's marker and length field.
constexpr std::int64_t kSegmentHeader = 4;

}  // namespace

SavedEncoding encodeWithinTarget(const UprightPicture& upright, std::int64_t targetBytes, MetadataMode metadata,
                                 std::vector<std::uint8_t>& buffer)
{
    const ExifTarget target{
        {upright.picture.width(), upright.picture.height()}, true, upright.metadata.coloursConverted};
    const ExifForOutput exif = exifForOutput(upright.metadata.exif, metadata, target);
    SavedEncoding saved;
    saved.warnings = exif.unreadable ? 1 : 0;
    // Spares a search that cannot succeed: with a target of 10000, a segment of 9996 bytes fills
    // it with its 4 header bytes and is skipped, while one of 9995 is tried.
    if (!exif.segment.empty() && std::int64_t(exif.segment.size()) + kSegmentHeader < targetBytes) {
        saved.quality = searchWithin(upright.picture, targetBytes, exif.segment, buffer);
        if (std::int64_t(buffer.size()) < targetBytes) {
            saved.bytes = buffer.size();
            return saved;
        }
    }
    // Reached without Exif to carry, without room for it, or after a search that missed the target
    // with it; only the first is no loss to report. The encoding made below is kept even if it
    // misses the target too.
    saved.metadataDropped = !exif.segment.empty();
    saved.quality = searchWithin(upright.picture, targetBytes, {}, buffer);
    saved.bytes = buffer.size();
    return saved;
}

std::int64_t measureSource(const std::string& source)
{
    return static_cast<std::int64_t>(measureSourceFile(source));
}

MeasuredSource measureSourceWithHead(const std::string& source)
{
    MeasuredSource measured;
    // The vector's size is the request: measureSourceFile reads up to that many bytes and cuts it
    // to the number it got. Left empty, it would receive nothing.
    measured.head.resize(kSignatureBytes);
    measured.length = static_cast<std::int64_t>(measureSourceFile(source, measured.head));
    return measured;
}

SavedCopy copySource(const std::string& source, const OutputFolder& folder, const std::string& name)
{
    try {
        FrameSizeScanner frame;
        SavedCopy copy;
        copy.bytes = copyFileAtomically(source, folder, name, &frame);
        copy.frame = frame.size();
        return copy;
    } catch (const Error& e) {
        throw ECopyError(e.what());
    }
}

SavedCopy copyWithMetadata(const std::string& source, const OutputFolder& folder, const std::string& name,
                           MetadataMode mode, std::int64_t targetBytes)
{
    try {
        const SourceBytes read = readSource(source);
        // Filled by the callback but kept outside it, as the warning and the size check below
        // still need it.
        ExifForOutput exif;
        std::vector<std::uint8_t> bytes =
            withReplacedMetadata(read.bytes, [&](std::span<const std::uint8_t> tiff, PictureSize frame) {
                exif = exifForOutput(tiff, mode, ExifTarget{frame, false, false});
                return exif.segment;
            });
        SavedCopy copy;
        copy.warnings = exif.unreadable ? 1 : 0;
        // A copy may be exactly as large as the target, whereas a re-encoding must stay below it.
        // The second pass starts from the source's bytes again, and its outcome is written
        // whatever its size.
        if (std::int64_t(bytes.size()) > targetBytes && !exif.segment.empty()) {
            bytes = withReplacedMetadata(
                read.bytes, [](std::span<const std::uint8_t>, PictureSize) { return std::vector<std::uint8_t>{}; });
            copy.metadataDropped = true;
        }
        writeFileAtomically(folder, name, bytes.data(), bytes.size(), read.permissions, read.modified);
        copy.bytes = bytes.size();
        FrameSizeScanner frame;
        frame.feed(bytes);
        copy.frame = frame.size();
        return copy;
    } catch (const Error& e) {
        throw ECopyError(e.what());
    }
}

SourceBytes readSource(const std::string& source)
{
    SourceFile file(source, SourceFile::Purpose::Decode);
    return readSource(file);
}

SourceBytes readSource(SourceFile& file)
{
    SourceBytes result;
    result.permissions = file.permissions();
    result.modified = file.modified();
    // Ends with the check that the source did not change while it was read and throws if it did,
    // so a result is returned only after that check.
    result.bytes = file.readAll();
    return result;
}

DecodedPhoto decodeSource(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit)
{
    return photoFormatEntry(PhotoFormat::Jpeg).decode(bytes, earlyLimit);
}

UprightPicture uprightWithinLimit(DecodedPhoto decoded, const std::vector<std::uint8_t>& bytes, int limit)
{
    if (limit < 1)
        throw pixelLimitTooSmall();
    // Compares sizes rather than limits, so two limits that lead to the same size cost no second
    // decoding. A 4000 x 3000 frame reduced to 1024 x 768 is decoded again when the limit is now
    // 2048. That goes through the JPEG decoder, so only a JPEG may arrive marked as reduced.
    if (decoded.reduced &&
        storedSizeWithinLimit(decoded.orientation, decoded.frame.width, decoded.frame.height, limit) !=
            PictureSize{decoded.picture.width(), decoded.picture.height()})
        decoded = decodeSource(bytes, limit);
    UprightPicture result;
    // Taken only now, because decoding again replaces the warnings and metadata along with the
    // picture.
    result.warnings = decoded.warnings;
    result.metadata = std::move(decoded.metadata);
    // Reduced rows already have their final size and only need turning; otherwise scaling is still
    // to be done. The flag is that of the latest decoding.
    result.picture = decoded.reduced ? orient(std::move(decoded.picture), decoded.orientation)
                                     : AendereBildGroesse(std::move(decoded.picture), decoded.orientation, limit);
    return result;
}

SavedEncoding saveWithinTarget(const UprightPicture& upright, std::int64_t targetBytes, MetadataMode metadata,
                               const OutputFolder& folder, const std::string& name,
                               const platform::FilePermissions& permissions, std::optional<FileTime> modified)
{
    std::vector<std::uint8_t> buffer;
    const SavedEncoding saved = encodeWithinTarget(upright, targetBytes, metadata, buffer);
    writeFileAtomically(folder, name, buffer.data(), buffer.size(), permissions, modified);
    return saved;
}

ShrinkResult copiedResult(const SavedCopy& copy)
{
    ShrinkResult result;
    result.bytes = copy.bytes;
    result.copiedFrame = copy.frame;
    result.metadataDropped = copy.metadataDropped;
    result.warnings = copy.warnings;
    return result;
}

ShrinkResult reencodedResult(const UprightPicture& upright, const SavedEncoding& saved, std::int64_t targetBytes)
{
    ShrinkResult result;
    result.reencoded = true;
    result.quality = saved.quality;
    result.bytes = saved.bytes;
    result.width = upright.picture.width();
    result.height = upright.picture.height();
    result.warnings = upright.warnings + saved.warnings;
    result.metadataDropped = saved.metadataDropped;
    // Reaching the target counts as missing it, as in encodeWithinTarget: of 200000 bytes allowed,
    // 199999 fit and 200000 do not.
    result.aboveTarget = static_cast<std::int64_t>(saved.bytes) >= targetBytes;
    return result;
}

}  // namespace fotoschlank
