/*
 * Turns the Exif block of a source picture into the segment for an output. exifForOutput parses
 * the block, passes it through the allow list, lets the metadata mode choose between dateAndCamera
 * and withoutLocation, and has describeOutput enter the new size before the directories are
 * written back. An empty segment means that no Exif goes out; the unreadable flag tells a failure
 * from a source with nothing to keep.
 */
#include "engine/exif_filter.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "engine/exif_allow_list.h"
#include "engine/exif_tiff.h"

namespace fotoschlank {

namespace {

namespace tag {
// IFD0
constexpr std::uint16_t kMake = 0x010F;
constexpr std::uint16_t kModel = 0x0110;
constexpr std::uint16_t kOrientation = 0x0112;
constexpr std::uint16_t kArtist = 0x013B;
constexpr std::uint16_t kCopyright = 0x8298;
// Exif directory
constexpr std::uint16_t kExifVersion = 0x9000;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
// The same tag number as DateTimeDigitized in the allow list.
constexpr std::uint16_t kCreateDate = 0x9004;
constexpr std::uint16_t kOffsetTimeOriginal = 0x9011;
constexpr std::uint16_t kOffsetTimeDigitized = 0x9012;
constexpr std::uint16_t kSubSecTimeOriginal = 0x9291;
constexpr std::uint16_t kSubSecTimeDigitized = 0x9292;
constexpr std::uint16_t kColorSpace = 0xA001;
constexpr std::uint16_t kPixelXDimension = 0xA002;
constexpr std::uint16_t kPixelYDimension = 0xA003;
constexpr std::uint16_t kLensModel = 0xA434;
constexpr std::uint16_t kGamma = 0xA500;
}  // namespace tag

// These two lists both select what dateAndCamera copies and decide in hasDateOrCamera whether
// there is anything to copy, so a tag added here affects both.
constexpr std::uint16_t kDateAndCameraIfd0[] = {tag::kMake, tag::kModel, tag::kArtist, tag::kCopyright};
constexpr std::uint16_t kDateAndCameraExif[] = {
    tag::kDateTimeOriginal,   tag::kCreateDate,          tag::kOffsetTimeOriginal, tag::kOffsetTimeDigitized,
    tag::kSubSecTimeOriginal, tag::kSubSecTimeDigitized, tag::kLensModel,
};

bool contains(std::span<const std::uint16_t> tags, std::uint16_t t)
{
    return std::find(tags.begin(), tags.end(), t) != tags.end();
}

// Removes every entry with a listed tag, duplicates included, so a caller can append a fresh one
// and have it just once.
void removeTags(TiffDirectory& directory, std::initializer_list<std::uint16_t> tags)
{
    std::erase_if(directory, [&](const TiffEntry& e) { return contains(tags, e.tag); });
}

TiffDirectory onlyTags(const TiffDirectory& directory, std::span<const std::uint16_t> tags)
{
    TiffDirectory kept;
    for (const TiffEntry& e : directory)
        if (contains(tags, e.tag))
            kept.push_back(e);
    return kept;
}

// Removes no location itself: it relies on the allow list having dropped the GPS pointer, so it
// must be given filtered directories.
ExifDirectories withoutLocation(ExifDirectories d, const ExifTarget& target)
{
    if (target.reencoded)
        removeTags(d.ifd0, {tag::kOrientation});
    // ColorSpace and Gamma describe the colours before the conversion. The interoperability index
    // can name a colour space as well (R03 stands for Adobe RGB) and would contradict the sRGB
    // entry.
    if (target.coloursConverted) {
        removeTags(d.exif, {tag::kColorSpace, tag::kGamma});
        d.exif.push_back(shortEntry(d.bigEndian, tag::kColorSpace, 1));  // sRGB
        d.interop.clear();
    }
    return d;
}

ExifDirectories dateAndCamera(const ExifDirectories& source, const ExifTarget& target)
{
    ExifDirectories d;
    d.bigEndian = source.bigEndian;
    d.ifd0 = onlyTags(source.ifd0, kDateAndCameraIfd0);
    d.exif = onlyTags(source.exif, kDateAndCameraExif);
    // Pixels that were not re-encoded still need their orientation to be shown upright; after
    // re-encoding it is left out, as in withoutLocation.
    if (!target.reencoded) {
        if (const TiffEntry* orientation = findEntry(source.ifd0, tag::kOrientation))
            d.ifd0.push_back(*orientation);
    }
    return d;
}

bool hasDateOrCamera(const ExifDirectories& d)
{
    const auto any = [](const TiffDirectory& directory, std::span<const std::uint16_t> tags) {
        return std::any_of(directory.begin(), directory.end(),
                           [&](const TiffEntry& e) { return contains(tags, e.tag); });
    };
    return any(d.ifd0, kDateAndCameraIfd0) || any(d.exif, kDateAndCameraExif);
}

// The written size, and the Exif version the directory needs.
void describeOutput(ExifDirectories& d, const ExifTarget& target, const ExifDirectories& source)
{
    // The source may hold the size as SHORT or LONG; both go by tag, and one LONG each replaces
    // them.
    removeTags(d.exif, {tag::kPixelXDimension, tag::kPixelYDimension});
    d.exif.push_back(longEntry(d.bigEndian, tag::kPixelXDimension, static_cast<std::uint32_t>(target.size.width)));
    d.exif.push_back(longEntry(d.bigEndian, tag::kPixelYDimension, static_cast<std::uint32_t>(target.size.height)));
    // dateAndCamera does not copy the version, so it is fetched from the source here. The fallback
    // is version 2.31 as four characters without a NUL.
    if (!findEntry(d.exif, tag::kExifVersion)) {
        const TiffEntry* version = findEntry(source.exif, tag::kExifVersion);
        d.exif.push_back(version ? *version
                                 : TiffEntry{tag::kExifVersion, tiff_type::kUndefined, 4, {'0', '2', '3', '1'}});
    }
}

}  // namespace

ExifForOutput exifForOutput(std::span<const std::uint8_t> sourceTiff, MetadataMode mode, const ExifTarget& target)
{
    ExifForOutput result;
    if (mode == MetadataMode::None || sourceTiff.empty())
        return result;
    const std::optional<ExifDirectories> read = readExifDirectories(sourceTiff);
    if (!read) {
        result.unreadable = true;
        return result;
    }
    // From here on only the filtered directories are used, so that nothing outside the allow list
    // can reach the output.
    const ExifDirectories source = onlyAllowedTags(*read);
    ExifDirectories out;
    if (mode == MetadataMode::DateAndCamera) {
        // Checked before describeOutput, which would otherwise produce a segment with little more
        // than a size and a version.
        if (!hasDateOrCamera(source))
            return result;
        out = dateAndCamera(source, target);
    } else {
        out = withoutLocation(source, target);
    }
    describeOutput(out, target, source);
    const std::optional<std::vector<std::uint8_t>> tiff = writeExifDirectories(out);
    // A failed write is reported like a failed read, with the segment still empty.
    if (!tiff) {
        result.unreadable = true;
        return result;
    }
    // The six bytes that mark a JPEG APP1 segment as Exif; offsets inside the TIFF data count from
    // the byte after them.
    static constexpr std::uint8_t header[] = {'E', 'x', 'i', 'f', 0, 0};
    result.segment.assign(std::begin(header), std::end(header));
    result.segment.insert(result.segment.end(), tiff->begin(), tiff->end());
    return result;
}

}  // namespace fotoschlank
