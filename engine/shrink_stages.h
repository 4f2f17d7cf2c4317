// The stages of shrinking one file, over numbers and paths. shrinkFile puts
// them together for the tool; the window's run reads its fields between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/jpeg_decode.h"
#include "engine/picture.h"
#include "engine/shrink.h"

namespace fotoschlank {

class OutputFolder;

// The length of the source, opened for reading only (a read-only photo is
// shrunk like any other) and closed again. Throws EInOutError, also for a
// source that is no regular file.
std::int64_t measureSource(const std::string& source);

// A byte copy of the source at `target`, which appears complete or not at all,
// with the source's permission bits. Throws ECopyError with the reason.
// Returns the number of bytes copied. The second form writes `name` in an
// output folder opened beforehand.
std::uint64_t copySource(const std::string& source, const std::string& target);
std::uint64_t copySource(const std::string& source, const OutputFolder& folder, const std::string& name);

struct SourceBytes {
    std::vector<std::uint8_t> bytes;
    unsigned permissions = 0;  // of the source, for its output
};

// The whole source in memory. Throws EFOpenError, EOutOfMemory, or
// EOutOfResources for a source too large to be held in memory.
SourceBytes readSource(const std::string& source);

// Decodes the bytes; with an early limit of at least 1, the rows are reduced
// to that limit as they arrive, so that no full-size bitmap is made.
DecodedJpeg decodeSource(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit);

struct UprightPicture {
    Picture picture;
    int warnings = 0;  // libjpeg warnings of the decoding (data that end early...)
};

// The decoded picture upright and within `limit`. When the rows were reduced
// for another limit than this one, the bytes are decoded again (the pixels are
// the same either way). Throws EPixelLimitError for a limit below 1.
UprightPicture uprightWithinLimit(DecodedJpeg decoded, const std::vector<std::uint8_t>& bytes, int limit);

struct SavedEncoding {
    int quality = 0;
    std::uint64_t bytes = 0;
};

// Encodes at falling quality until the encoding is below `targetBytes` (or
// quality 1 is reached) and writes it to `target`, complete or not at all,
// with the source's permission bits.
SavedEncoding saveWithinTarget(const Picture& picture, std::int64_t targetBytes, const std::string& target,
                               unsigned permissions);
SavedEncoding saveWithinTarget(const Picture& picture, std::int64_t targetBytes, const OutputFolder& folder,
                               const std::string& name, unsigned permissions);

// The result of a file that was copied, or re-encoded and saved.
ShrinkResult copiedResult(std::uint64_t bytes);
ShrinkResult reencodedResult(const UprightPicture& upright, const SavedEncoding& saved);

}  // namespace fotoschlank
