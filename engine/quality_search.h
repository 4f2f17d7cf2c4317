// Searching the JPEG quality: encode at 100, then at falling quality, until
// an encoding is smaller than the size target.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace fotoschlank {

// The quality step after a trial of `size` bytes against the target: 10 above
// 2 T, 8 above 1.7 T, 6 above 1.35 T, 4 above 1.2 T, 2 above 1.1 T, else 1.
// Compared exactly in integers; a size on a bound takes the smaller step.
int qualityStep(std::int64_t size, std::int64_t target);

struct SearchResult {
    int quality = 0;          // quality of the last trial, the one to write
    std::uint64_t size = 0;   // its size in bytes
    std::vector<int> trials;  // every quality tried, in order
};

// `encodeAt` makes one trial and returns its size in bytes; the last trial is
// the one to keep. The search starts at 100 and stops at the first size below
// `target`. It never goes below 1: a step past 1 tries 1 itself, and when 1
// still misses the target its encoding is the result.
SearchResult searchQuality(std::int64_t target, const std::function<std::uint64_t(int)>& encodeAt);

}  // namespace fotoschlank
