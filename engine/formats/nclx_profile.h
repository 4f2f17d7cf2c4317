// An nclx colour description (code points of ITU-T H.273, as HEIF files
// carry them instead of an ICC profile) as an ICC profile, so that its
// pixels reach sRGB the way a JPEG's embedded profile does.
#pragma once

#include <cstdint>
#include <vector>

namespace fotoschlank {

struct NclxDescription {
    int primaries = 2;  // colour_primaries; 1 is sRGB's, 2 unspecified
    int transfer = 2;   // transfer_characteristics
    // The chromaticities of the primaries and the white point (x, y).
    double redX = 0, redY = 0, greenX = 0, greenY = 0, blueX = 0, blueY = 0, whiteX = 0, whiteY = 0;
};

enum class NclxColours {
    Profile,   // described by the profile (which may be sRGB's own)
    Unusable,  // a response or primaries this program cannot describe: as if there were none
};

struct NclxProfile {
    NclxColours colours = NclxColours::Unusable;
    std::vector<std::uint8_t> icc;  // for Profile
};

// Unspecified primaries are sRGB's. sRGB's response stands for the display
// responses of photos (sRGB, BT.709 and its kin, unspecified); gamma 2.2,
// 2.8 and linear are described as they are; PQ, HLG and the rest are
// unusable. Throws only std::bad_alloc.
NclxProfile profileOfNclx(const NclxDescription& nclx);

}  // namespace fotoschlank
