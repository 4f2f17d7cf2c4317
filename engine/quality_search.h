// Searching the JPEG quality by the step rule: encode at 100, then at falling
// quality, the step chosen by how far the last size lies above the size
// target, until an encoding is smaller than the target.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/quality_step.h"

namespace fotoschlank {

struct SearchResult {
    int quality = 0;          // where the step rule ends, the encoding to write
    std::uint64_t size = 0;   // its size in bytes
    std::vector<int> trials;  // every quality encoded, in order
};

// Replaces the contents of `out` with the encoding at `quality`.
using EncodeInto = std::function<void(int quality, std::vector<std::uint8_t>& out)>;

// The quality and the encoding that the step rule ends at, found with fewer
// encodings than walking it where the sizes seen decide the steps between
// (see engine/quality_walk.h). The first encoding is at 100. The walk never
// goes below 1: a step past 1 goes to 1 itself, and when 1 still misses the
// target its encoding is the result. On return `encoding` holds the bytes.
SearchResult searchQuality(std::int64_t target, const EncodeInto& encodeAt, std::vector<std::uint8_t>& encoding);

// The same walk, one encoding per step, as the rule reads: the reference for
// searchQuality. `encodeAt` makes one trial and returns its size; the last
// trial is the result.
SearchResult searchQualityStepByStep(std::int64_t target, const std::function<std::uint64_t(int)>& encodeAt);

}  // namespace fotoschlank
