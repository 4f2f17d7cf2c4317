// Shrinking one file: copy it when it is within the size target, otherwise
// decode it, scale it down to the pixel limit and re-encode it at falling
// quality until it fits. The source is only ever read; the output appears
// complete or not at all.
#pragma once

#include <cstdint>
#include <string>

#include "engine/exif_filter.h"

namespace fotoschlank {

class OutputFolder;

struct Settings {
    int pixelLimit = 1024;               // largest side of the upright picture, at least 1
    std::int64_t targetBytes = 200'000;  // a source of at most this many bytes is copied
    // Exif the output carries on. Counts inside the target: where it leaves
    // no room for the picture, it is left out. Other than None, a copy is
    // the source's picture with its metadata markers replaced, and a
    // re-encoded output keeps the source's modification time as copies do.
    MetadataMode metadata = MetadataMode::None;
};

struct ShrinkResult {
    bool reencoded = false;   // false: the source was copied byte for byte
    int quality = 0;          // quality of the written encoding; 0 for a copy
    std::uint64_t bytes = 0;  // size of the output file
    int width = 0;            // size of the written picture; 0 x 0 for a copy
    int height = 0;
    int warnings = 0;              // libjpeg warnings, an unusable colour profile, an unreadable Exif
    bool metadataDropped = false;  // the Exif asked for was left out for lack of room
};

// Throws the exceptions of runtime/errors.h with their German messages:
// ECopyError for a copy that could not be made, EPixelLimitError for a pixel
// limit below 1 (only when the file is re-encoded, after decoding it).
ShrinkResult shrinkFile(const std::string& source, const std::string& target, const Settings& settings);

// The same, writing `name` in an output folder that was opened once for a
// whole run (engine/atomic_file.h), so that the folder cannot be swapped
// while the run writes into it.
ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        const Settings& settings);

}  // namespace fotoschlank
