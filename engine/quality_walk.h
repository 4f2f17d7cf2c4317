// What the encodings made so far tell about the walk of the step rule: from
// quality 100 the walk falls by the step of each trial's size until a size is
// below the target (or quality 1 is reached). A quality not encoded yet is
// judged by the encoded ones around it: a lower quality gives a file that is
// no larger, give or take a small slack for the wobble of the entropy coder
// (byte stuffing and DC prediction move sizes by a few bytes either way).
// When every walk that these bounds allow ends at the same quality, and that
// quality was encoded, the search is over, mostly with fewer encodings than
// the walk's own and never with more than two more. Encoded sizes that rise
// with falling quality beyond the slack bound nothing: the walk is then
// decided by its own encodings only.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

namespace fotoschlank {

class QualityWalk {
public:
    static constexpr int kTop = 100;  // the first trial of every walk

    using Qualities = std::bitset<kTop + 1>;  // indexed by quality, 1..100

    explicit QualityWalk(std::int64_t target);

    void record(int quality, std::uint64_t size);
    bool encoded(int quality) const { return sizes_[quality].has_value(); }

    // The qualities the walk may end at, as far as the sizes seen tell.
    Qualities possibleEnds() const;

    // The quality to encode next, not encoded yet, while more than one end
    // is possible or the only one was not encoded.
    int nextTrial();

private:
    // The classes a quality's size may fall into (0: below the target, the
    // walk ends; otherwise 1 + the index of its step in kQualitySteps).
    struct ClassRange {
        int low = 0;
        int high = 0;
        bool decided() const { return low == high; }
    };
    using ClassRanges = std::array<ClassRange, kTop + 1>;

    ClassRanges classRanges() const;
    int classOf(std::int64_t size) const;
    // The class of the smallest size that a lower quality may still have.
    int lowestClass(std::int64_t size) const;
    double estimatedSize(int quality) const;

    std::int64_t target_;
    std::array<std::optional<std::int64_t>, kTop + 1> sizes_;
    // A quality encoded ahead of the walk and the class it was expected in;
    // after kMisses wrong expectations the walk is followed trial by trial.
    static constexpr int kMisses = 2;
    int ahead_ = 0;
    int expected_ = 0;
    int misses_ = 0;
};

}  // namespace fotoschlank
