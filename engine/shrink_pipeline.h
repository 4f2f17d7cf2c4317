// The one way from a source to its encoding in memory, taken by the file's
// turn and by the work done ahead of it alike, so that what the work made
// is what the turn would make with the same values.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_time.h"
#include "engine/shrink_result.h"
#include "engine/shrink_settings.h"
#include "engine/shrink_stages.h"
#include "platform/file_permissions.h"
#include "runtime/photo_names.h"

namespace fotoschlank {

class SourceFile;

// The format the source's name admits it as; a JPEG for a name that no
// rule takes (a caller that shrinks one file by its own name).
PhotoFormat formatNamed(const std::string& source);

// Whether a measured source is re-encoded rather than copied: when it is
// above the copy target, or its bytes are of a format that is always
// re-encoded (the name's format when the bytes are of none).
bool mustReencode(const MeasuredSource& measured, std::int64_t copyTarget, PhotoFormat named);

struct EncodedPhoto {
    std::vector<std::uint8_t> bytes;
    ShrinkResult result;
    platform::FilePermissions permissions;  // of the source
    FileTime modified;                      // of the source
};

// Reads the open source, decodes it by what its bytes are, turns it upright
// within the pixel limit and encodes it within the size target, reading the
// limits and the target at their points in that order. Nothing when
// `cancelled` is set before a step. Throws what the steps and the readings
// throw.
std::optional<EncodedPhoto> encodePhoto(SourceFile& file, PhotoFormat named, MetadataMode metadata,
                                        ShrinkSettings& points, const std::atomic<bool>* cancelled = nullptr);

}  // namespace fotoschlank
