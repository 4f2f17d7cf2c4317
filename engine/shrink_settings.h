// The numbers a file is shrunk with, and where they are read.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/exif_filter.h"

namespace fotoschlank {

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

// Values read before, answered again at every point.
class ValuesRead final : public ShrinkSettings {
public:
    explicit ValuesRead(const ShrinkValues& values) : values_(values) {}

    std::int64_t targetAfterMeasuring() override { return values_.copyTarget; }
    std::optional<int> limitBeforeDecoding() override { return values_.earlyLimit; }
    int limitAfterDecoding() override { return values_.limit; }
    std::int64_t targetBeforeSearch() override { return values_.target; }
    MetadataMode metadata() const override { return values_.metadata; }

private:
    ShrinkValues values_;
};

}  // namespace fotoschlank
