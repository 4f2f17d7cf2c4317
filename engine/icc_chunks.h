// A colour profile as a JPEG carries it: in APP2 segments of "ICC_PROFILE\0",
// a chunk's number (from 1) and the number of chunks, then that chunk of the
// profile. A copy passes the segments on only when they hold one whole
// profile and nothing else, so that no bytes ride along under its name.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fotoschlank {

// Whether an APP2 segment's data says it is a chunk of a colour profile.
bool isIccChunk(std::span<const std::uint8_t> app2Data);

// Whether the chunks (the APP2 data of each, in file order) are chunks 1..n of
// n in order, every one with bytes, their profile exactly as long as its
// header says, and lcms2 opens it.
bool isWholeProfile(const std::vector<std::span<const std::uint8_t>>& chunks);

}  // namespace fotoschlank
