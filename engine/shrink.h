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
struct PreparedShrink;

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
// needs them, each a member of its own, in the order they are reached. A
// caller whose numbers may change during a run (the window's fields)
// answers with the value of that moment, and its reading errors arise at
// those points.
class ShrinkSettings {
public:
    virtual ~ShrinkSettings() = default;

    // 1. Once the source was measured: a source of at most this many bytes
    // is copied.
    virtual std::int64_t targetAfterMeasuring() = 0;
    // 2. Before decoding, to reduce the rows as they arrive; nothing when the
    // limit cannot be read now (the reading after decoding then says why).
    virtual std::optional<int> limitBeforeDecoding() = 0;
    // 3. After decoding: the largest side of the upright picture.
    virtual int limitAfterDecoding() = 0;
    // 4. Before the quality search: the size the encoding must stay below.
    virtual std::int64_t targetBeforeSearch() = 0;

    // Read with the first target: the same for the whole file.
    virtual MetadataMode metadata() const { return MetadataMode::None; }
};

// The same numbers at every reading.
class FixedSettings final : public ShrinkSettings {
public:
    explicit FixedSettings(const Settings& settings) : settings_(settings) {}

    std::int64_t targetAfterMeasuring() override { return settings_.targetBytes; }
    std::optional<int> limitBeforeDecoding() override { return settings_.pixelLimit; }
    int limitAfterDecoding() override { return settings_.pixelLimit; }
    std::int64_t targetBeforeSearch() override { return settings_.targetBytes; }
    MetadataMode metadata() const override { return settings_.metadata; }

private:
    Settings settings_;
};

// Every reading of one file, taken at once: what work done ahead of a file's
// turn was made with, to be compared with what its turn reads.
struct ShrinkValues {
    std::int64_t copyTarget = 0;
    MetadataMode metadata = MetadataMode::None;
    std::optional<int> earlyLimit;
    int limit = 0;
    std::int64_t target = 0;

    bool operator==(const ShrinkValues&) const = default;
};

// Reads the points in their order; throws whatever a reading throws.
ShrinkValues readEveryPoint(ShrinkSettings& settings);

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

// The same at the file's turn in a run that shrank it ahead into memory
// (engine/work_ahead.h): every reading point is still taken, in its order,
// and `prepared` is written only when the source is unchanged since it was
// read and every value read now equals the one the work used; otherwise
// the file is shrunk anew, and fails, if it does, at its turn. Null: none.
ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        ShrinkSettings& settings, PreparedShrink* prepared);

// The same with fixed numbers.
ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        const Settings& settings);

}  // namespace fotoschlank
