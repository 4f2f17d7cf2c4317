// The stages of shrinking one file, over numbers, a source path and an output
// name in an open output folder. shrinkFile puts them together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/exif_filter.h"
#include "engine/file_time.h"
#include "engine/formats/jpeg_decode.h"
#include "engine/picture.h"
#include "engine/shrink_result.h"
#include "engine/source_metadata.h"
#include "platform/file_permissions.h"

namespace fotoschlank {

class OutputFolder;
class SourceFile;

// The length of the source, opened for reading only (a read-only photo is
// shrunk like any other) and closed again. Throws EInOutError, also for a
// source that is no regular file.
std::int64_t measureSource(const std::string& source);

// The same, with the file's first bytes (engine/formats/photo_formats.h),
// fewer when it is shorter or cannot be read: then its name's format counts.
struct MeasuredSource {
    std::int64_t length = 0;
    std::vector<std::uint8_t> head;
};
MeasuredSource measureSourceWithHead(const std::string& source);

struct SavedCopy {
    std::uint64_t bytes = 0;
    std::optional<PictureSize> frame;  // read from the bytes written
    bool metadataDropped = false;      // the Exif would have taken the copy above the target
    int warnings = 0;                  // the source's Exif could not be read
};

// A byte copy of the source at `name` in the folder, which appears complete
// or not at all, with the source's permission bits. Throws ECopyError with
// the reason.
SavedCopy copySource(const std::string& source, const OutputFolder& folder, const std::string& name);

// The source's picture, byte for byte, with its metadata replaced by the Exif
// that `mode` keeps (engine/jpeg_markers.h), written as `name` with the
// source's permission bits and modification time. When that Exif takes the file above
// `targetBytes`, the copy goes without it. Throws ECopyError with the reason.
SavedCopy copyWithMetadata(const std::string& source, const OutputFolder& folder, const std::string& name,
                           MetadataMode mode, std::int64_t targetBytes);

struct SourceBytes {
    std::vector<std::uint8_t> bytes;
    platform::FilePermissions permissions;  // of the source, for its output
    FileTime modified;                      // of the source, for outputs that keep it
};

// The whole source in memory. Throws EFOpenError, EOutOfMemory, or
// EOutOfResources for a source too large to be held in memory.
SourceBytes readSource(const std::string& source);
SourceBytes readSource(SourceFile& file);

// Decodes the bytes of a JPEG; with an early limit of at least 1, the rows are reduced
// to that limit as they arrive, so that no full-size bitmap is made.
DecodedPhoto decodeSource(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit);

struct UprightPicture {
    Picture picture;
    int warnings = 0;         // libjpeg warnings of the decoding (data that end early...)
    SourceMetadata metadata;  // the source's, for the output
};

// The decoded picture upright and within `limit`. When the rows were reduced
// for another limit than this one, the bytes are decoded again (the pixels are
// the same either way). Throws EPixelLimitError for a limit below 1.
UprightPicture uprightWithinLimit(DecodedPhoto decoded, const std::vector<std::uint8_t>& bytes, int limit);

struct SavedEncoding {
    int quality = 0;
    std::uint64_t bytes = 0;
    bool metadataDropped = false;  // with the Exif the target could not be met
    int warnings = 0;              // the source's Exif could not be read
};

// Encodes at falling quality until the encoding is below `targetBytes` (or
// quality 1 is reached), into `buffer`. The Exif that `metadata` keeps of
// the source's is part of every trial; when even quality 1 misses the
// target with it, the search is made again without it.
SavedEncoding encodeWithinTarget(const UprightPicture& upright, std::int64_t targetBytes, MetadataMode metadata,
                                 std::vector<std::uint8_t>& buffer);

// The same, then written to `name` in the folder, complete or not at all,
// with the source's permission bits (and its modification time, when
// given).
SavedEncoding saveWithinTarget(const UprightPicture& upright, std::int64_t targetBytes, MetadataMode metadata,
                               const OutputFolder& folder, const std::string& name,
                               const platform::FilePermissions& permissions,
                               std::optional<FileTime> modified = std::nullopt);

// The result of a file that was copied, or re-encoded and saved.
ShrinkResult copiedResult(const SavedCopy& copy);
ShrinkResult reencodedResult(const UprightPicture& upright, const SavedEncoding& saved, std::int64_t targetBytes);

}  // namespace fotoschlank
