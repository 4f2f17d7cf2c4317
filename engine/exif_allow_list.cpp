/*
 * Filters the three parsed Exif directories down to the entries that match a fixed table for each
 * directory. Control runs from onlyAllowedTags through onlyAllowed, which takes the entries one by
 * one: cutAtNul shortens a text first, then allowed compares tag, type and count with the table.
 * That order matters, since the count that is checked must be the one that is passed on. The input
 * is only read; what survives is a copy, and a rejected entry disappears without an error.
 */
#include "engine/exif_allow_list.h"

#include <algorithm>
#include <span>
#include <utility>

namespace fotoschlank {

namespace {

constexpr std::uint16_t kAscii = tiff_type::kAscii;
constexpr std::uint16_t kShort = tiff_type::kShort;
constexpr std::uint16_t kLong = tiff_type::kLong;
// TIFF type 5 is a fraction of two unsigned 32-bit numbers, type 10 below one of two signed ones;
// a count of 1 means one whole fraction, 8 bytes.
constexpr std::uint16_t kRational = 5;
constexpr std::uint16_t kUndefined = tiff_type::kUndefined;
constexpr std::uint16_t kSRational = 10;

// Bounds of text values: a date with its terminator, a time zone, a name.
constexpr std::uint32_t kDate = 20;
// Six characters such as +02:00 and the NUL.
constexpr std::uint32_t kTimeZone = 7;
// Up to nine digits and the NUL.
constexpr std::uint32_t kSubSeconds = 10;
// The NUL counts too, which leaves 255 bytes of text.
constexpr std::uint32_t kName = 256;

// Counts are in units of the type, as in a TIFF entry, not in bytes. Equal bounds demand an exact
// length: kDate for both passes a text of 20 bytes and nothing shorter. Where minCount is left
// out, 1 applies and an entry with count 0 fails.
struct AllowedTag {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint16_t otherType;  // a second standard type, or 0
    std::uint32_t maxCount;
    std::uint32_t minCount = 1;
};

// In a row the maximum count comes before the minimum. A tag belongs here once, as the lookup
// stops at its first row. The tags that point to the Exif and GPS directories have no row, so such
// entries are dropped.
constexpr AllowedTag kIfd0[] = {
    {0x010F, kAscii, 0, kName},         // Make
    {0x0110, kAscii, 0, kName},         // Model
    {0x0112, kShort, 0, 1},             // Orientation
    {0x011A, kRational, 0, 1},          // XResolution
    {0x011B, kRational, 0, 1},          // YResolution
    {0x0128, kShort, 0, 1},             // ResolutionUnit
    {0x0131, kAscii, 0, kName},         // Software
    {0x0132, kAscii, 0, kDate, kDate},  // DateTime
    {0x013B, kAscii, 0, kName},         // Artist
    {0x013E, kRational, 0, 2, 2},       // WhitePoint
    {0x013F, kRational, 0, 6, 6},       // PrimaryChromaticities
    {0x0211, kRational, 0, 3, 3},       // YCbCrCoefficients
    {0x0213, kShort, 0, 1},             // YCbCrPositioning
    {0x0214, kRational, 0, 6, 6},       // ReferenceBlackWhite
    {0x8298, kAscii, 0, kName},         // Copyright
};

// MakerNote and UserComment have no row, so both are dropped whatever they hold.
// PhotographicSensitivity takes 1 to 3 values, SubjectArea 2 to 4.
constexpr AllowedTag kExif[] = {
    {0x829A, kRational, 0, 1},                  // ExposureTime
    {0x829D, kRational, 0, 1},                  // FNumber
    {0x8822, kShort, 0, 1},                     // ExposureProgram
    {0x8827, kShort, 0, 3},                     // PhotographicSensitivity (ISO)
    {0x8830, kShort, 0, 1},                     // SensitivityType
    {0x8831, kLong, 0, 1},                      // StandardOutputSensitivity
    {0x8832, kLong, 0, 1},                      // RecommendedExposureIndex
    {0x8833, kLong, 0, 1},                      // ISOSpeed
    {0x9000, kUndefined, 0, 4, 4},              // ExifVersion
    {0x9003, kAscii, 0, kDate, kDate},          // DateTimeOriginal
    {0x9004, kAscii, 0, kDate, kDate},          // DateTimeDigitized
    {0x9010, kAscii, 0, kTimeZone, kTimeZone},  // OffsetTime
    {0x9011, kAscii, 0, kTimeZone, kTimeZone},  // OffsetTimeOriginal
    {0x9012, kAscii, 0, kTimeZone, kTimeZone},  // OffsetTimeDigitized
    {0x9101, kUndefined, 0, 4, 4},              // ComponentsConfiguration
    {0x9102, kRational, 0, 1},                  // CompressedBitsPerPixel
    {0x9201, kSRational, 0, 1},                 // ShutterSpeedValue
    {0x9202, kRational, 0, 1},                  // ApertureValue
    {0x9203, kSRational, 0, 1},                 // BrightnessValue
    {0x9204, kSRational, 0, 1},                 // ExposureBiasValue
    {0x9205, kRational, 0, 1},                  // MaxApertureValue
    {0x9206, kRational, 0, 1},                  // SubjectDistance
    {0x9207, kShort, 0, 1},                     // MeteringMode
    {0x9208, kShort, 0, 1},                     // LightSource
    {0x9209, kShort, 0, 1},                     // Flash
    {0x920A, kRational, 0, 1},                  // FocalLength
    {0x9214, kShort, 0, 4, 2},                  // SubjectArea
    {0x9290, kAscii, 0, kSubSeconds},           // SubSecTime
    {0x9291, kAscii, 0, kSubSeconds},           // SubSecTimeOriginal
    {0x9292, kAscii, 0, kSubSeconds},           // SubSecTimeDigitized
    {0xA000, kUndefined, 0, 4, 4},              // FlashpixVersion
    {0xA001, kShort, 0, 1},                     // ColorSpace
    {0xA002, kShort, kLong, 1},                 // PixelXDimension
    {0xA003, kShort, kLong, 1},                 // PixelYDimension
    {0xA20B, kRational, 0, 1},                  // FlashEnergy
    {0xA20E, kRational, 0, 1},                  // FocalPlaneXResolution
    {0xA20F, kRational, 0, 1},                  // FocalPlaneYResolution
    {0xA210, kShort, 0, 1},                     // FocalPlaneResolutionUnit
    {0xA214, kShort, 0, 2, 2},                  // SubjectLocation (in the picture)
    {0xA215, kRational, 0, 1},                  // ExposureIndex
    {0xA217, kShort, 0, 1},                     // SensingMethod
    {0xA300, kUndefined, 0, 1},                 // FileSource
    {0xA301, kUndefined, 0, 1},                 // SceneType
    {0xA401, kShort, 0, 1},                     // CustomRendered
    {0xA402, kShort, 0, 1},                     // ExposureMode
    {0xA403, kShort, 0, 1},                     // WhiteBalance
    {0xA404, kRational, 0, 1},                  // DigitalZoomRatio
    {0xA405, kShort, 0, 1},                     // FocalLengthIn35mmFilm
    {0xA406, kShort, 0, 1},                     // SceneCaptureType
    {0xA407, kShort, 0, 1},                     // GainControl
    {0xA408, kShort, 0, 1},                     // Contrast
    {0xA409, kShort, 0, 1},                     // Saturation
    {0xA40A, kShort, 0, 1},                     // Sharpness
    {0xA40C, kShort, 0, 1},                     // SubjectDistanceRange
    {0xA420, kAscii, 0, 33},                    // ImageUniqueID
    {0xA430, kAscii, 0, kName},                 // CameraOwnerName
    {0xA431, kAscii, 0, kName},                 // BodySerialNumber
    {0xA432, kRational, 0, 4, 4},               // LensSpecification
    {0xA433, kAscii, 0, kName},                 // LensMake
    {0xA434, kAscii, 0, kName},                 // LensModel
    {0xA435, kAscii, 0, kName},                 // LensSerialNumber
    {0xA500, kRational, 0, 1},                  // Gamma
};

// The index must be three characters and a NUL: R98 counts 4 after the cut, while R9 counts 3 and
// fails.
constexpr AllowedTag kInterop[] = {
    {0x0001, kAscii, 0, 4, 4},      // InteroperabilityIndex ("R98", "R03", "THM")
    {0x0002, kUndefined, 0, 4, 4},  // InteroperabilityVersion
    {0x1001, kShort, kLong, 1},     // RelatedImageWidth
    {0x1002, kShort, kLong, 1},     // RelatedImageHeight
};

// Expects an entry that has been through cutAtNul, as the count of a text is compared as it
// stands.
bool allowed(const TiffEntry& e, std::span<const AllowedTag> table)
{
    // The return below tests otherType against 0 first, so that an entry whose own type field is 0
    // cannot match a row without a second type.
    const auto row = std::find_if(table.begin(), table.end(), [&](const AllowedTag& a) { return a.tag == e.tag; });
    return row != table.end() && (e.type == row->type || (row->otherType != 0 && e.type == row->otherType)) &&
           e.count >= row->minCount && e.count <= row->maxCount;
}

// A text ends at its first NUL: viewers show nothing after it, so whatever
// follows could leave unseen. A text without one gets it.
TiffEntry cutAtNul(TiffEntry e)
{
    // Zero bytes are ordinary data in numbers and undefined blocks, so only texts are cut.
    if (e.type != kAscii)
        return e;
    // Without a NUL the search gives end() and nothing is erased. An empty value becomes a lone
    // NUL of count 1.
    e.value.erase(std::find(e.value.begin(), e.value.end(), std::uint8_t{0}), e.value.end());
    e.value.push_back(0);
    // The bounds are checked against this new count. A 300-byte Make with its first NUL at index 5
    // becomes 6 bytes and passes; a DateTime of 19 characters without a NUL becomes 20 and passes,
    // while one cut to 11 fails.
    e.count = static_cast<std::uint32_t>(e.value.size());
    return e;
}

// Entries keep their order, and a tag that occurs twice is kept twice if both pass.
TiffDirectory onlyAllowed(const TiffDirectory& directory, std::span<const AllowedTag> table)
{
    TiffDirectory kept;
    for (const TiffEntry& e : directory)
        if (TiffEntry cut = cutAtNul(e); allowed(cut, table))
            kept.push_back(std::move(cut));
    return kept;
}

}  // namespace

// Starts from an empty result instead of a copy, so a field gets through only by being assigned
// here.
ExifDirectories onlyAllowedTags(const ExifDirectories& directories)
{
    ExifDirectories result;
    // The values are carried over as bytes, so their byte order has to go with them.
    result.bigEndian = directories.bigEndian;
    // Each directory has its own table: DateTimeOriginal passes in the Exif directory but is
    // dropped if it turns up in IFD0.
    result.ifd0 = onlyAllowed(directories.ifd0, kIfd0);
    result.exif = onlyAllowed(directories.exif, kExif);
    result.interop = onlyAllowed(directories.interop, kInterop);
    return result;
}

}  // namespace fotoschlank
