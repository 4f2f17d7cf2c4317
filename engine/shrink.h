// Shrinking one file: copy it when it is within the size target, otherwise
// decode it, scale it down to the pixel limit and re-encode it at falling
// quality until it fits. The source is only ever read; the output appears
// complete or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/exif_filter.h"

namespace fotoschlank {

class OutputFolder;
class SourceDecoding;

// The size target is given in kB of 1000 bytes.
constexpr std::int64_t bytesOfKb(int kb)
{
    return std::int64_t{kb} * 1000;
}

struct Settings {
    int pixelLimit = 1024;               // largest side of the upright picture, at least 1
    std::int64_t targetBytes = 200'000;  // a source of at most this many bytes is copied
    // Exif the output carries on. Counts inside the target: where it leaves
    // no room for the picture, it is left out. Other than None, a copy is
    // the source's picture with its metadata markers replaced, and a
    // re-encoded output keeps the source's modification time as copies do.
    MetadataMode metadata = MetadataMode::None;
};

// The two numbers of one file, asked for at the points where the shrink
// needs them, in this order: the size target after the source was measured,
// a first look at the pixel limit before decoding, the pixel limit after
// decoding, the size target again before the quality search. A caller whose
// numbers may change during a run (the window's fields) answers with the
// value of that moment, and its reading errors arise at those points.
class ShrinkSettings {
public:
    virtual ~ShrinkSettings() = default;

    virtual std::int64_t targetBytes() = 0;
    // To reduce the rows as they arrive; nothing when the limit cannot be
    // read now (the reading after decoding then reports why).
    virtual std::optional<int> earlyPixelLimit() = 0;
    virtual int pixelLimit() = 0;

    // Not read at any point: the same for the whole run.
    virtual MetadataMode metadata() const { return MetadataMode::None; }
};

// The same numbers at every reading.
class FixedSettings final : public ShrinkSettings {
public:
    explicit FixedSettings(const Settings& settings) : settings_(settings) {}

    std::int64_t targetBytes() override { return settings_.targetBytes; }
    std::optional<int> earlyPixelLimit() override { return settings_.pixelLimit; }
    int pixelLimit() override { return settings_.pixelLimit; }
    MetadataMode metadata() const override { return settings_.metadata; }

private:
    Settings settings_;
};

struct ShrinkResult {
    bool reencoded = false;   // false: the source was copied byte for byte
    int quality = 0;          // quality of the written encoding; 0 for a copy
    std::uint64_t bytes = 0;  // size of the output file
    int width = 0;            // size of the written picture; 0 x 0 for a copy
    int height = 0;
    std::optional<PictureSize> copiedFrame;  // a copy's frame size, read from the bytes written
    int warnings = 0;                        // libjpeg warnings, an unusable colour profile, an unreadable Exif
    bool metadataDropped = false;            // the Exif asked for was left out for lack of room
    // Re-encoded, but even quality 1 did not get below the size target: the
    // output is written all the same, larger than asked.
    bool aboveTarget = false;
};

// Writes the output file `name` in an output folder that was opened once for
// a whole run (engine/atomic_file.h), so that the folder cannot be swapped
// while the run writes into it. Throws the exceptions of runtime/errors.h
// with their German messages, among them whatever the settings throw at
// their readings: ECopyError for a copy that could not be made,
// EPixelLimitError for a pixel limit below 1 (only when the file is
// re-encoded, after decoding it).
ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        ShrinkSettings& settings);

// The same, with the source read and decoded through `decoding`
// (engine/shrink_stages.h), which may have done both ahead of time.
ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        ShrinkSettings& settings, SourceDecoding& decoding);

// The same with fixed numbers.
ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        const Settings& settings);

}  // namespace fotoschlank
