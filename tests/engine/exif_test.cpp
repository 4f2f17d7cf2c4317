/*
 * Checks the way of Exif data from a source picture to an output: reading the TIFF structure into
 * directories, filtering them by metadata mode, and writing them back as a segment. Sources are
 * either camera files or small structures that HandMade assembles byte by byte, with offsets
 * computed by hand. The filter tests pass such a source through exifForOutput and then read the
 * resulting segment again with readBack, so they judge what was really written. Some also search
 * the raw bytes, because text left behind without an entry pointing at it would not show in the
 * directories.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/exif_filter.h"
#include "engine/exif_tiff.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// These files begin directly with the TIFF header and can go straight to the reader, whereas an
// output segment has six bytes in front that readBack takes off.
std::vector<std::uint8_t> cameraExif(const char* name)
{
    return test::readBytes(test::testdata(std::string("metadata/") + name));
}

// Keeps the stored order, so comparing the result with a list checks the order of the entries as
// well as their presence.
std::vector<std::uint16_t> tagsOf(const TiffDirectory& directory)
{
    std::vector<std::uint16_t> tags;
    for (const TiffEntry& e : directory)
        tags.push_back(e.tag);
    return tags;
}

bool has(const TiffDirectory& directory, std::uint16_t tag)
{
    return findEntry(directory, tag) != nullptr;
}

// Stops at the first NUL, or at the end of the value if there is none. The marker keeps a missing
// tag apart from an empty text.
std::string text(const TiffDirectory& directory, std::uint16_t tag)
{
    const TiffEntry* e = findEntry(directory, tag);
    if (!e)
        return "(none)";
    return std::string(e->value.begin(), std::find(e->value.begin(), e->value.end(), 0));
}

// The directories of an output's Exif segment, read back.
ExifDirectories readBack(const ExifForOutput& out)
{
    // 14 bytes are the six of the Exif prefix and the eight of a TIFF header. EXPECT is used
    // because ASSERT cannot leave a function that returns a value.
    EXPECT_GE(out.segment.size(), 14u);
    EXPECT_EQ(std::memcmp(out.segment.data(), "Exif\0\0", 6), 0);
    const auto d = readExifDirectories(std::span(out.segment).subspan(6));
    EXPECT_TRUE(d);
    // After a recorded failure the caller goes on with empty directories.
    return d.value_or(ExifDirectories{});
}

// --- Reading and writing the TIFF structure ---------------------------------

TEST(ExifTiff_Structure, BothByteOrdersReadAndWriteBackToTheSameDirectories)
{
    for (const char* f : {"iphone5.exif", "leica-t.exif"}) {
        SCOPED_TRACE(f);
        const auto source = readExifDirectories(cameraExif(f));
        ASSERT_TRUE(source);
        // One file for each byte order: the iPhone's is big-endian, the Leica's little-endian.
        EXPECT_EQ(source->bigEndian, std::string(f) == "iphone5.exif");
        EXPECT_TRUE(has(source->ifd0, 0x010F));   // Make
        EXPECT_TRUE(has(source->exif, 0x9003));   // DateTimeOriginal
        EXPECT_FALSE(has(source->ifd0, 0x8825));  // the GPS pointer is never read
        const auto written = writeExifDirectories(*source);
        ASSERT_TRUE(written);
        const auto again = readExifDirectories(*written);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->bigEndian, source->bigEndian);
        for (auto [a, b] : {std::pair{&source->ifd0, &again->ifd0}, std::pair{&source->exif, &again->exif},
                            std::pair{&source->interop, &again->interop}}) {
            // Written entries come out in ascending tag order, so the source is sorted before the
            // comparison. The sort is stable so that entries sharing a tag would keep their
            // sequence.
            auto sorted = *a;
            std::stable_sort(sorted.begin(), sorted.end(), [](auto& x, auto& y) { return x.tag < y.tag; });
            // The loop below indexes both directories by the length of one, so their lengths have
            // to agree first.
            ASSERT_EQ(tagsOf(*b), tagsOf(sorted));
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                EXPECT_EQ((*b)[i].type, sorted[i].type);
                EXPECT_EQ((*b)[i].count, sorted[i].count);
                EXPECT_EQ((*b)[i].value, sorted[i].value) << std::hex << sorted[i].tag;
            }
        }
    }
}

// A little-endian TIFF structure put together by hand.
class HandMade {
public:
    // The header's offset 8 points right behind itself, so whatever is appended first is read as
    // the entry count of IFD0.
    HandMade() { bytes_ = {'I', 'I', 42, 0, 8, 0, 0, 0}; }
    HandMade& u16(std::uint32_t v)
    {
        bytes_.push_back(std::uint8_t(v));
        bytes_.push_back(std::uint8_t(v >> 8));
        return *this;
    }
    // The low half goes first, which makes the four bytes little-endian: 0x00414141 is stored as
    // 41 41 41 00.
    HandMade& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // An entry takes 12 bytes. Its last field holds the value itself if that fits into four bytes,
    // and otherwise the value's offset from the start of the structure.
    HandMade& entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value)
    {
        return u16(tag).u16(type).u32(count).u32(value);
    }
    HandMade& pad(std::size_t n, std::uint8_t byte = 'x')
    {
        bytes_.insert(bytes_.end(), n, byte);
        return *this;
    }
    std::vector<std::uint8_t> bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

TEST(ExifTiff_Hostile, BrokenStructuresAreRefusedWholeWithoutReadingOutside)
{
    // A directory with one entry takes 2 + 12 + 4 = 18 bytes, so the one behind IFD0 starts at 8 +
    // 18 = 26. In the overflow case 0x80000000 values of 8 bytes each make 0x400000000, which is 0
    // in 32 bits and would pass a range check done in that width.
    const struct {
        const char* what;
        std::vector<std::uint8_t> tiff;
    } cases[] = {
        {"no byte order", {'X', 'X', 42, 0, 8, 0, 0, 0}},
        {"a header cut short", {'I', 'I', 42, 0}},
        {"IFD0 past the end", HandMade().bytes()},
        {"more entries than bytes", HandMade().u16(500).entry(0x010F, 2, 4, 0x41414141).bytes()},
        {"a value past the end", HandMade().u16(1).entry(0x010F, 2, 100, 0x1000).u32(0).bytes()},
        {"a count whose bytes overflow 32 bits", HandMade().u16(1).entry(0x010F, 5, 0x80000000u, 26).u32(0).bytes()},
        {"the Exif directory is IFD0 itself", HandMade().u16(1).entry(0x8769, 4, 1, 8).u32(0).bytes()},
        {"the Exif directory points back to IFD0",
         HandMade().u16(1).entry(0x8769, 4, 1, 26).u32(0).u16(1).entry(0xA005, 4, 1, 8).u32(0).bytes()},
        {"the interoperability directory out of range",
         HandMade().u16(1).entry(0x8769, 4, 1, 26).u32(0).u16(1).entry(0xA005, 4, 1, 0xFFFFFFF0u).u32(0).bytes()},
        {"a directory at an offset inside the header", HandMade().u16(1).entry(0x8769, 4, 1, 2).u32(0).bytes()},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(readExifDirectories(c.tiff)) << c.what;

    // Thousands of entries all pointing at one large value: the values read
    // in all are bounded by what one segment can hold.
    HandMade many;
    const std::uint32_t entries = 4000;
    // 48014, the first byte behind the directory. Every entry alone is valid, but 4000 values of
    // 8000 bytes would make 32 million bytes out of a structure of 56014.
    const std::uint32_t valueAt = 8 + 2 + entries * 12 + 4;
    many.u16(entries);
    for (std::uint32_t i = 0; i < entries; ++i)
        many.entry(0x9000 + std::uint16_t(i % 100), 7, 8000, valueAt);
    many.u32(0).pad(8000);
    EXPECT_FALSE(readExifDirectories(many.bytes()));
}

TEST(ExifTiff_Hostile, UnknownTypesAndStrayPointersAreLeftOut)
{
    const auto tiff = HandMade()
                          .u16(4)
                          .entry(0x010F, 2, 4, 0x00414141)   // Make "AAA"
                          .entry(0x0110, 99, 1, 0)           // a type of unknown size
                          .entry(0x8825, 4, 1, 0xFFFFFFF0u)  // GPS pointer, never followed
                          .entry(0xA005, 4, 1, 0xFFFFFFF0u)  // an interoperability pointer in IFD0
                          .u32(0)
                          .bytes();
    // Unlike the broken structures above, entries that merely cannot be used cost only themselves.
    // The interoperability pointer counts only in the Exif directory; in IFD0 its wild offset must
    // not lead to a refusal.
    const auto d = readExifDirectories(tiff);
    ASSERT_TRUE(d);
    EXPECT_EQ(tagsOf(d->ifd0), std::vector<std::uint16_t>{0x010F});
    EXPECT_EQ(text(d->ifd0, 0x010F), "AAA");
}

// --- What the outputs keep ---------------------------------------------------

constexpr ExifTarget kReencoded{{450, 300}, true, false};
// The first flag marks a picture encoded anew, the second one whose colours were converted to
// sRGB. A copy has neither, so its pixels still need the stored orientation.
constexpr ExifTarget kCopy{{300, 450}, false, false};

TEST(ExifFilter_DateAndCamera, KeepsOnlyWhenAndWithWhatAndTheWrittenSize)
{
    const ExifForOutput out = exifForOutput(cameraExif("iphone5.exif"), MetadataMode::DateAndCamera, kReencoded);
    ASSERT_FALSE(out.unreadable);
    const ExifDirectories d = readBack(out);
    EXPECT_TRUE(d.bigEndian);
    // The reader takes the Exif pointer as a link and does not list it as a tag, which is why
    // 0x8769 is absent although the Exif directory below was found through it.
    EXPECT_EQ(tagsOf(d.ifd0), (std::vector<std::uint16_t>{0x010F, 0x0110}));  // and the Exif pointer
    EXPECT_EQ(text(d.ifd0, 0x0110), "iPhone 5");
    EXPECT_EQ(tagsOf(d.exif), (std::vector<std::uint16_t>{0x9000, 0x9003, 0x9004, 0xA002, 0xA003}));
    EXPECT_EQ(text(d.exif, 0x9003), "2012:09:29 16:11:25");
    // The size is that of the target, not the one the camera noted. The second argument is the
    // byte order of the stored value, which the output takes over from the source.
    EXPECT_EQ(unsignedValue(*findEntry(d.exif, 0xA002), true), 450u);
    EXPECT_EQ(unsignedValue(*findEntry(d.exif, 0xA003), true), 300u);
    EXPECT_TRUE(d.interop.empty());
}

TEST(ExifFilter_DateAndCamera, NothingToKeepGivesNoExif)
{
    // The orientation is the only tag, and a reencoded picture has no use for it. The written size
    // alone is no reason for a segment, and a source that was read but left nothing must not count
    // as unreadable.
    const auto tiff = HandMade().u16(1).entry(0x0112, 3, 1, 6).u32(0).bytes();
    const ExifForOutput out = exifForOutput(tiff, MetadataMode::DateAndCamera, kReencoded);
    EXPECT_TRUE(out.segment.empty());
    EXPECT_FALSE(out.unreadable);
}

TEST(ExifFilter_WithoutLocation, DropsGpsMakerNoteThumbnailAndOrientationOfReencodedPictures)
{
    for (const char* f : {"iphone5.exif", "leica-t.exif"}) {
        SCOPED_TRACE(f);
        const auto source = readExifDirectories(cameraExif(f));
        ASSERT_TRUE(source);
        const ExifDirectories d = readBack(exifForOutput(cameraExif(f), MetadataMode::WithoutLocation, kReencoded));
        EXPECT_FALSE(has(d.ifd0, 0x0112));  // orientation: the pixels are upright
        EXPECT_FALSE(has(d.exif, 0x927C));  // maker note
        for (std::uint16_t thumbnail : {0x0201, 0x0202})
            EXPECT_FALSE(has(d.ifd0, thumbnail));
        EXPECT_EQ(text(d.ifd0, 0x010F), text(source->ifd0, 0x010F));
        EXPECT_EQ(text(d.exif, 0x9003), text(source->exif, 0x9003));
        EXPECT_EQ(unsignedValue(*findEntry(d.exif, 0xA002), d.bigEndian), 450u);
        // Everything else of the Exif directory stays, with the written size.
        std::vector<std::uint16_t> expected;
        for (const std::uint16_t t : tagsOf(source->exif))
            if (t != 0x927C && t != 0xA002 && t != 0xA003)
                expected.push_back(t);
        // The two size tags belong to the output whether or not the source had them. They are
        // taken out above and added once, then sorted into the order in which the writer puts
        // them.
        expected.insert(expected.end(), {0xA002, 0xA003});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(tagsOf(d.exif), expected);
        EXPECT_EQ(d.interop.size(), source->interop.size());
    }
    // Shows that the Leica source does hold a maker note, without which its absence from the
    // output would prove nothing.
    EXPECT_TRUE(has(readExifDirectories(cameraExif("leica-t.exif"))->exif, 0x927C));
}

TEST(ExifFilter_WithoutLocation, CopiesKeepTheirOrientationConvertedColoursAreDeclaredSrgb)
{
    const auto tiff = cameraExif("iphone5.exif");
    const ExifDirectories copy = readBack(exifForOutput(tiff, MetadataMode::WithoutLocation, kCopy));
    // Orientation 3 is a half turn. The pixels of a copy are not turned, so without the tag the
    // picture would be shown upside down.
    EXPECT_EQ(unsignedValue(*findEntry(copy.ifd0, 0x0112), true), 3u);  // as the iPhone stored it

    const auto sourceInterop = readExifDirectories(cameraExif("leica-t.exif"))->interop;
    // Without such a directory in the source, its absence from the output would say nothing.
    ASSERT_FALSE(sourceInterop.empty());
    const ExifDirectories converted =
        readBack(exifForOutput(cameraExif("leica-t.exif"), MetadataMode::WithoutLocation, {{450, 300}, true, true}));
    // Read as little-endian, the byte order of the Leica file that the output keeps.
    EXPECT_EQ(unsignedValue(*findEntry(converted.exif, 0xA001), false), 1u);  // sRGB
    EXPECT_TRUE(converted.interop.empty());                                   // may name Adobe RGB
}

TEST(ExifFilter_WithoutLocation, OtherMetadataBlocksInsideTheExifAreDropped)
{
    // IFD0 with an XMP packet holding a location, an IPTC block and a
    // Photoshop block, beside the make.
    const char xmp[] = "<x:xmpmeta><exif:GPSLatitude>52,30.9N</exif:GPSLatitude></x:xmpmeta>";
    HandMade h;
    // 8 + 2 + 48 + 4 = 62, the first byte behind the directory, where the packet is appended. All
    // three blocks may point at the same bytes, since they are to be dropped by their tags
    // whatever they contain.
    const std::uint32_t valuesAt = 8 + 2 + 4 * 12 + 4;
    h.u16(4)
        .entry(0x010F, 2, 4, 0x00414141)
        .entry(0x02BC, 1, sizeof xmp, valuesAt)
        .entry(0x83BB, 7, 8, valuesAt)
        .entry(0x8649, 7, 8, valuesAt)
        .u32(0);
    auto tiff = h.bytes();
    // sizeof includes the closing NUL, here as in the entry's count, so the value ends exactly
    // with the structure.
    tiff.insert(tiff.end(), xmp, xmp + sizeof xmp);
    const ExifDirectories d = readBack(exifForOutput(tiff, MetadataMode::WithoutLocation, kReencoded));
    EXPECT_EQ(tagsOf(d.ifd0), std::vector<std::uint16_t>{0x010F});
}

TEST(ExifFilter_AllowList, OnlyKnownPlainTagsOfTheirStandardTypeAndCountPass)
{
    const std::string longName(300, 'A');
    const struct {
        const char* what;
        std::uint16_t tag, type;
        std::uint32_t count, value;
        bool passes;
    } cases[] = {
        {"Orientation as SHORT", 0x0112, 3, 1, 6, true},
        {"Orientation as LONG", 0x0112, 4, 1, 6, false},
        {"Orientation with two values", 0x0112, 3, 2, 6, false},
        {"YCbCrPositioning", 0x0213, 3, 1, 1, true},
        {"Make as BYTE", 0x010F, 1, 4, 0x00414141, false},
        {"Make longer than a name", 0x010F, 2, 300, 0, false},
        {"DateTime of 21 bytes", 0x0132, 2, 21, 0, false},
        {"ImageDescription (free text)", 0x010E, 2, 4, 0x00414141, false},
        {"XMP", 0x02BC, 1, 4, 0x41414141, false},
        {"an unknown UNDEFINED tag", 0xC7FF, 7, 4, 0x41414141, false},
        {"pointer 0x0190", 0x0190, 4, 1, 8, false},
        {"pointer 0x8290", 0x8290, 4, 1, 8, false},
        {"pointer 0x8568", 0x8568, 4, 1, 8, false},
        {"pointer 0xC6F5", 0xC6F5, 4, 1, 8, false},
        {"pointer 0xFE00", 0xFE00, 4, 1, 8, false},
        {"an unknown entry of type IFD", 0xC000, 13, 1, 8, false},
        {"XResolution of type IFD", 0x011A, 13, 1, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t valuesAt = 8 + 2 + 2 * 12 + 4;
        // A SHORT takes two bytes, a LONG or IFD four, the other types used here one. Two SHORTs
        // still fit into the entry, while a DateTime of 21 bytes lies at 8 + 2 + 24 + 4 = 38 and
        // needs 21 bytes of padding there.
        const bool inline4 = c.count * (c.type == 3 ? 2u : c.type == 4 || c.type == 13 ? 4u : 1u) <= 4;
        // The Model passes in both modes, so there is always a segment to read back, and a dropped
        // entry cannot be confused with a dropped directory.
        auto tiff = HandMade()
                        .u16(2)
                        .entry(0x0110, 2, 4, 0x00424242)  // Model "BBB"
                        .entry(c.tag, c.type, c.count, inline4 ? c.value : valuesAt)
                        .u32(0)
                        .pad(inline4 ? 0 : c.count, 'A')
                        .bytes();
        for (MetadataMode mode : {MetadataMode::WithoutLocation, MetadataMode::DateAndCamera}) {
            const ExifDirectories d = readBack(exifForOutput(tiff, mode, kCopy));
            EXPECT_EQ(text(d.ifd0, 0x0110), "BBB");
            const bool datePasses = c.tag == 0x0112;  // a copy keeps its orientation
            // YCbCrPositioning passes only without location, since it is neither date nor camera;
            // the orientation of a copy passes in both modes.
            EXPECT_EQ(has(d.ifd0, c.tag), c.passes && (mode == MetadataMode::WithoutLocation || datePasses));
            // An entry of type 13 would be a pointer to a further directory that nobody has
            // filtered.
            EXPECT_TRUE(std::all_of(d.ifd0.begin(), d.ifd0.end(), [](const TiffEntry& e) { return e.type != 13; }));
        }
    }
}

TEST(ExifFilter_AllowList, TextsEndAtTheirFirstNul)
{
    using namespace std::string_literals;
    // The s suffix matters: it takes the length from the literal, where a plain character pointer
    // would end at the first NUL and lose the very bytes under test. A DateTime has a fixed length
    // of 19 characters and a NUL, so one cut short is dropped and not shortened.
    const struct {
        const char* what;
        std::uint16_t tag;
        std::string value;  // the source's bytes, count = their number
        std::string kept;   // with its NUL; empty for left out
    } cases[] = {
        {"a Make with an address after its NUL", 0x010F, "ProbeCam\0Hauptstr. 1 52.5163 13.3777\0"s, "ProbeCam\0"s},
        {"a Copyright with text after a second NUL", 0x8298, "Ich\0\0ORT-Atlantis"s, "Ich\0"s},
        {"a Make without its NUL", 0x010F, "ProbeCam"s, "ProbeCam\0"s},
        {"a plain Make", 0x010F, "ProbeCam\0"s, "ProbeCam\0"s},
        {"a DateTime without its NUL", 0x0132, "2024:05:17 10:20:30"s, "2024:05:17 10:20:30\0"s},
        {"a DateTime cut short by a NUL", 0x0132, "2024:05:17\0ORT-Atlantis"s, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t valuesAt = 8 + 2 + 12 + 4;
        // Every value here is longer than four bytes and therefore lies behind the directory, at
        // 26.
        const auto count = static_cast<std::uint32_t>(c.value.size());
        auto tiff = HandMade().u16(1).entry(c.tag, 2, count, valuesAt).u32(0).bytes();
        tiff.insert(tiff.end(), c.value.begin(), c.value.end());
        const ExifForOutput out = exifForOutput(tiff, MetadataMode::WithoutLocation, kCopy);
        const ExifDirectories d = readBack(out);
        const TiffEntry* e = findEntry(d.ifd0, c.tag);
        if (c.kept.empty()) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(std::string(e->value.begin(), e->value.end()), c.kept);
            // The count has to follow the shortened text: "Ich" with its NUL is 4, where the
            // source said 17.
            EXPECT_EQ(e->count, c.kept.size());
        }
        // The whole segment is searched, since bytes could be left over that no entry points at.
        // Built from a range, the string holds the NULs too and the search does not stop at them.
        const std::string bytes(out.segment.begin(), out.segment.end());
        EXPECT_EQ(bytes.find("ORT-Atlantis"), std::string::npos);
        EXPECT_EQ(bytes.find("Hauptstr"), std::string::npos);
    }
}

TEST(ExifFilter_AllowList, TheInteroperabilityDirectoryKeepsOnlyItsOwnTags)
{
    // IFD0 -> Exif directory -> interoperability directory with its index
    // and XMP, IPTC and a maker note, each naming a place.
    const char place[] = "ORT-Atlantis 47.627 -122.342";
    HandMade h;
    // The three directories follow one another without gaps: the Exif directory at 26, the
    // interoperability directory at 44 and the shared value at 44 + 2 + 48 + 4 = 98.
    const std::uint32_t exifAt = 8 + 2 + 12 + 4, interopAt = exifAt + 2 + 12 + 4, valuesAt = interopAt + 2 + 4 * 12 + 4;
    h.u16(1).entry(0x8769, 4, 1, exifAt).u32(0);
    h.u16(1).entry(0xA005, 4, 1, interopAt).u32(0);
    h.u16(4)
        .entry(0x0001, 2, 4, 0x00383952)  // "R98"
        .entry(0x02BC, 1, sizeof place, valuesAt)
        .entry(0x83BB, 7, sizeof place, valuesAt)
        .entry(0x927C, 7, sizeof place, valuesAt)
        .u32(0);
    auto tiff = h.bytes();
    tiff.insert(tiff.end(), place, place + sizeof place);
    const ExifForOutput out = exifForOutput(tiff, MetadataMode::WithoutLocation, kCopy);
    const ExifDirectories d = readBack(out);
    // Only the index remains: the other three tags do not belong in this directory, wherever else
    // they may occur.
    EXPECT_EQ(tagsOf(d.interop), std::vector<std::uint16_t>{0x0001});
    EXPECT_EQ(text(d.interop, 0x0001), "R98");
    const std::string bytes(out.segment.begin(), out.segment.end());
    EXPECT_EQ(bytes.find("Atlantis"), std::string::npos);
}

TEST(ExifFilter_Unreadable, RefusedExifGivesNoSegmentAndSaysSo)
{
    for (MetadataMode mode : {MetadataMode::DateAndCamera, MetadataMode::WithoutLocation}) {
        // A header alone: its offset 8 points at the very end of the data, so there is no IFD0 to
        // read.
        const ExifForOutput out = exifForOutput(HandMade().bytes(), mode, kReencoded);
        EXPECT_TRUE(out.segment.empty());
        EXPECT_TRUE(out.unreadable);
    }
    const ExifForOutput none = exifForOutput(cameraExif("iphone5.exif"), MetadataMode::None, kReencoded);
    // An empty segment occurs both when no Exif was wanted and when it could not be read; only the
    // flag tells a caller which of them it was.
    EXPECT_TRUE(none.segment.empty());
    EXPECT_FALSE(none.unreadable);
}

}  // namespace
}  // namespace fotoschlank
