/*
 * Checks the colour profile that a JPEG's APP2 segments carry. isWholeProfile goes through the
 * segments in order, lets isIccChunk test the signature, joins what follows each chunk header and
 * accepts the result only if lcms2 opens it.
 */
#include "engine/icc_chunks.h"

#include <cstddef>
#include <cstring>

#include <lcms2.h>

namespace fotoschlank {

namespace {

constexpr char kSignature[] = "ICC_PROFILE";  // with its NUL: 12 bytes
constexpr std::size_t kChunkHeader = sizeof kSignature + 2;
constexpr std::size_t kProfileHeader = 128;

}  // namespace

bool isIccChunk(std::span<const std::uint8_t> app2Data)
{
    return app2Data.size() >= sizeof kSignature && std::memcmp(app2Data.data(), kSignature, sizeof kSignature) == 0;
}

bool isWholeProfile(const std::vector<std::span<const std::uint8_t>>& chunks)
{
    // Number and count are one byte each in the chunk header, so more than 255 chunks cannot be
    // expressed.
    if (chunks.empty() || chunks.size() > 255)
        return false;
    std::vector<std::uint8_t> profile;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const auto chunk = chunks[i];
        if (!isIccChunk(chunk) || chunk.size() <= kChunkHeader || chunk[kChunkHeader - 2] != i + 1 ||
            chunk[kChunkHeader - 1] != chunks.size())
            return false;
        profile.insert(profile.end(), chunk.begin() + kChunkHeader, chunk.end());
    }
    if (profile.size() < kProfileHeader)
        return false;
    // The profile's first four bytes hold its length, high byte first: 00 00 02 0C means 524
    // bytes.
    const std::size_t declared = std::size_t(profile[0]) << 24 | std::size_t(profile[1]) << 16 |
                                 std::size_t(profile[2]) << 8 | std::size_t(profile[3]);
    if (declared != profile.size())
        return false;
    const cmsHPROFILE opened = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    if (!opened)
        return false;
    cmsCloseProfile(opened);
    return true;
}

}  // namespace fotoschlank
