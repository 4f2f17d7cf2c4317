/*
 * Runs withReplacedMetadata on real and hand-built JPEG byte vectors and checks which segments
 * come out, in which order, and that the picture itself is untouched. layoutOf cuts a file into
 * header markers and picture bytes, so that tests can compare the two parts separately. The
 * callback handed in receives the TIFF data and the frame size found, and its return value is the
 * new Exif segment's content. Where a segment has to vanish, the output is compared with that of
 * the same file without it; where bytes alone do not tell enough, both files are decoded and
 * compared row by row.
 */
#include "engine/jpeg_markers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/formats/jpeg_decode.h"
#include "runtime/errors.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

struct Marker {
    int code;
    // The payload only: the 0xFF, the code and the two length bytes are left out.
    std::vector<std::uint8_t> data;
};

// The markers before the first scan, and the bytes from the first SOS to the
// end of the picture (EOI included), of well-formed files.
struct Layout {
    std::vector<Marker> header;
    std::vector<std::uint8_t> picture;
};

// Walks from segment to segment by their lengths and stops at the first SOS, or at a byte other
// than 0xFF where a marker is due. It needs an EOI behind that point: the search from the end
// would otherwise run past the start of the picture and give an invalid range.
Layout layoutOf(const std::vector<std::uint8_t>& jpeg)
{
    Layout layout;
    // The two bytes of the SOI carry no length, so the walk starts behind them.
    std::size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xDA) {
        // Big-endian, and it counts its own two bytes but not the marker's. A length of 16
        // therefore means 14 bytes of data, from i + 4 up to i + 18, where the next marker starts.
        const std::size_t length = std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        layout.header.push_back(
            {jpeg[i + 1], {jpeg.begin() + std::ptrdiff_t(i + 4), jpeg.begin() + std::ptrdiff_t(i + 2 + length)}});
        i += 2 + length;
    }
    // Up to the last EOI: what a file may carry after its picture is no part of it.
    std::size_t end = jpeg.size();
    while (end >= 2 && !(jpeg[end - 2] == 0xFF && jpeg[end - 1] == 0xD9))
        --end;
    // i now stands on the 0xFF of the SOS, so the scan header belongs to the picture.
    layout.picture.assign(jpeg.begin() + std::ptrdiff_t(i), jpeg.begin() + std::ptrdiff_t(end));
    return layout;
}

std::vector<int> codesOf(const Layout& l)
{
    std::vector<int> codes;
    for (const Marker& m : l.header)
        codes.push_back(m.code);
    return codes;
}

// The smallest Exif content: the six bytes of "Exif\0\0", a big-endian TIFF header whose directory
// starts at offset 8, and there a directory of 0 entries with no further one after it. That makes
// 6 + 8 + 6 = 20 bytes.
const std::vector<std::uint8_t> kNewExif = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0};

// The returned callback writes through references to both arguments, so they must outlive it. It
// copies the TIFF bytes, because a span does not own what it shows.
ExifMaker givesNewExif(std::vector<std::uint8_t>& seenTiff, PictureSize& seenFrame)
{
    return [&](std::span<const std::uint8_t> tiff, PictureSize frame) {
        seenTiff.assign(tiff.begin(), tiff.end());
        seenFrame = frame;
        return kNewExif;
    };
}

TEST(JpegMarkers_Replace, KeepsThePictureByteForByteAndReplacesEveryMetadataMarker)
{
    // Exif with GPS and thumbnail, XMP, IPTC (APP13), a comment, ICC absent.
    const auto source = test::readBytes(test::testdata("metadata/iphone-mm.jpg"));
    std::vector<std::uint8_t> tiff;
    PictureSize frame;
    const auto out = withReplacedMetadata(source, givesNewExif(tiff, frame));

    EXPECT_EQ(frame, (PictureSize{300, 450}));
    ASSERT_GE(tiff.size(), 8u);
    // The length 4 is given because the zero inside the literal would end the string after "MM".
    // The match also shows that the callback gets the data from the TIFF header on, without the
    // "Exif\0\0" before it.
    EXPECT_EQ(std::string(tiff.begin(), tiff.begin() + 4), std::string("MM\0*", 4));

    const Layout before = layoutOf(source), after = layoutOf(out);
    EXPECT_TRUE(test::sameBytes(after.picture, before.picture));
    // JFIF first, then the new Exif, then only the picture's own markers.
    const std::vector<int> codes = codesOf(after);
    // Guards codes[0], codes[1] and the begin() + 2 further down.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], 0xE0);
    EXPECT_EQ(codes[1], 0xE1);
    EXPECT_EQ(after.header[1].data, kNewExif);
    // Quantisation tables, the baseline frame header, Huffman tables and the restart interval:
    // what a decoder needs before the scan.
    for (std::size_t k = 2; k < codes.size(); ++k)
        EXPECT_TRUE(codes[k] == 0xDB || codes[k] == 0xC0 || codes[k] == 0xC4 || codes[k] == 0xDD)
            << std::hex << codes[k];
    // The application segments start at 0xE0 and the comment is 0xFE, so the codes below 0xE0 are
    // the picture's own. Comparing the lists as a whole also catches a marker that was doubled,
    // lost or moved.
    std::vector<int> pictureMarkers;
    for (int c : codesOf(before))
        if (c < 0xE0 && c != 0xFE)
            pictureMarkers.push_back(c);
    EXPECT_EQ(std::vector<int>(codes.begin() + 2, codes.end()), pictureMarkers);
}

TEST(JpegMarkers_Replace, KeepsProfileAndAdobeMarkerDropsTheJfifThumbnailAndWhatFollowsThePicture)
{
    const auto original = test::readBytes(test::testdata("colour/cmyk-press.jpg"));  // APP2 ICC, APP14 Adobe
    // The unchanged file is kept for the comparison at the end: the layout of the extended one
    // would reach to the EOI of the trailer.
    auto source = original;
    // A JFIF header with a 1 x 1 thumbnail in front of it, and a second
    // picture after it, as multi-picture files carry one.
    const std::vector<std::uint8_t> jfif = {0xFF, 0xE0, 0, 19, 'J', 'F', 'I', 'F', 0, 1, 2,
                                            0,    0,    1, 0,  1,   1,   1,   9,   9, 9};
    source.insert(source.begin() + 2, jfif.begin(), jfif.end());
    // It ends with an EOI of its own. If it survived, layoutOf would count it as part of the
    // picture and the last comparison would fail.
    const std::vector<std::uint8_t> trailer = {0xFF, 0xD8, 0xFF, 0xE1, 0, 8, 'E', 'x', 'i', 'f', 0, 0, 0xFF, 0xD9};
    source.insert(source.end(), trailer.begin(), trailer.end());

    std::vector<std::uint8_t> tiff;
    PictureSize frame;
    const auto out = withReplacedMetadata(source, [&](std::span<const std::uint8_t> t, PictureSize f) {
        tiff.assign(t.begin(), t.end());
        frame = f;
        return std::vector<std::uint8_t>{};
    });
    // The callback is called even if there is no TIFF data to hand over: the span is empty, but
    // the frame size arrives.
    EXPECT_TRUE(tiff.empty());
    EXPECT_EQ(frame, (PictureSize{375, 250}));
    const Layout after = layoutOf(out);
    ASSERT_FALSE(after.header.empty());
    EXPECT_EQ(after.header[0].code, 0xE0);
    // 14 bytes are left of the 17: version and densities stay, the thumbnail's size becomes 0 x 0
    // and its pixel is gone.
    EXPECT_EQ(after.header[0].data, (std::vector<std::uint8_t>{'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0}));
    const std::vector<int> codes = codesOf(after);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 0xE2), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), 0xEE), codes.end());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xE0), 1);
    EXPECT_TRUE(test::sameBytes(after.picture, layoutOf(original).picture));  // and nothing after it
}

// Compared by decoding and not with layoutOf, which would stop at junk between two segments.
TEST(JpegMarkers_Replace, ScansWithRestartMarkersProgressiveFilesAndJunkBetweenSegmentsDecodeAlike)
{
    for (const char* f : {"edge/jd_restarts.jpg", "edge/ljt_testimgp.jpg", "edge/pil_app13-multiple.jpg",
                          "edge/pil_junk_jpeg_header.jpg", "edge/jd_ycck.jpg"}) {
        SCOPED_TRACE(f);
        const auto source = test::readBytes(test::testdata(f));
        const auto out = withReplacedMetadata(
            source, [](std::span<const std::uint8_t>, PictureSize) { return std::vector<std::uint8_t>{}; });
        const DecodedPhoto a = decodeJpeg(source.data(), source.size());
        const DecodedPhoto b = decodeJpeg(out.data(), out.size());
        // The sizes must agree first, as the loop reads the same rows from both pictures.
        ASSERT_EQ(b.picture.width(), a.picture.width());
        ASSERT_EQ(b.picture.height(), a.picture.height());
        for (int y = 0; y < a.picture.height(); ++y)
            ASSERT_EQ(std::memcmp(a.picture.row(y), b.picture.row(y), a.picture.stride()), 0) << "row " << y;
        EXPECT_EQ(b.colour, a.colour);  // the profile and Adobe's marker stay
    }
}

TEST(JpegMarkers_Replace, OnlyThePicturesOwnSegmentsOfTheirStandardLengthPass)
{
    const auto none = [](std::span<const std::uint8_t>, PictureSize) { return std::vector<std::uint8_t>{}; };
    const auto original = test::readBytes(test::testdata("colour/cmyk-press.jpg"));  // APP14 Adobe
    const Layout plain = layoutOf(withReplacedMetadata(original, none));
    // Builds a segment whose data ends with a text that has no business there. For the DNL the
    // data is 2 + 12 = 14 bytes, the length field says 16 and the segment takes 18, since the
    // length does not count the marker.
    const auto secret = [](std::uint8_t marker, std::vector<std::uint8_t> data) {
        const std::string hidden = "ORT-Atlantis";
        data.insert(data.end(), hidden.begin(), hidden.end());
        const std::size_t length = data.size() + 2;
        std::vector<std::uint8_t> segment(2 + length);
        segment[0] = 0xFF;
        segment[1] = marker;
        segment[2] = std::uint8_t(length >> 8);
        segment[3] = std::uint8_t(length);
        std::copy(data.begin(), data.end(), segment.begin() + 4);
        return segment;
    };
    // The standard lengths in question: a DNL and a restart interval have 4, two length bytes and
    // one 16-bit number. A quantisation table with 8-bit values has 65 bytes of data, one for
    // precision and number and 64 values; the 12 bytes of text come after that.
    const struct {
        const char* what;
        std::vector<std::uint8_t> segment;
        bool afterScan;
        bool kept;
    } cases[] = {
        {"a DNL of its standard length", {0xFF, 0xDC, 0, 4, 0, 48}, true, true},
        {"an oversized DNL", secret(0xDC, {0, 48}), true, false},
        {"an oversized restart interval", secret(0xDD, {0, 0}), false, false},
        {"a reserved marker", secret(0xF5, {}), false, false},
        {"a JPG extension", secret(0xF0, {}), false, false},
        {"a hierarchical progression marker", secret(0xDE, {}), false, false},
        {"a comment", secret(0xFE, {}), false, false},
        {"APP15", secret(0xEF, {}), false, false},
        {"a quantisation table with bytes after it", secret(0xDB, std::vector<std::uint8_t>(65, 1)), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = original;
        // A DNL belongs behind a scan, so it goes in front of the file's closing EOI; the others
        // go right after the SOI.
        source.insert(c.afterScan ? source.end() - 2 : source.begin() + 2, c.segment.begin(), c.segment.end());
        const auto out = withReplacedMetadata(source, none);
        // Searches for the whole segment, marker and length included, so a shortened one does not
        // count as kept.
        const bool found = std::search(out.begin(), out.end(), c.segment.begin(), c.segment.end()) != out.end();
        EXPECT_EQ(found, c.kept);
        if (!c.kept) {
            // Equal to the output of the untouched file: the segment is gone as a whole, and
            // dropping it has not changed anything else.
            EXPECT_TRUE(test::sameBytes(out, withReplacedMetadata(original, none)));
        }
        // This holds for the DNL that is kept, too: it stands after the first SOS, where layoutOf
        // no longer lists markers.
        EXPECT_EQ(codesOf(layoutOf(out)), codesOf(plain));
    }
}

// APP2 segments of "ICC_PROFILE\0", chunk `number` of `count`, with `bytes`.
std::vector<std::uint8_t> profileChunk(int number, int count, std::span<const std::uint8_t> bytes)
{
    // The length 12 keeps the zero that ends the identifier. Number and count take one byte each.
    const std::string data =
        std::string("ICC_PROFILE\0", 12) + char(number) + char(count) + std::string(bytes.begin(), bytes.end());
    // A 16-bit field that also counts itself and the 14 bytes in front of the profile data, so a
    // chunk can hold 65535 - 16 = 65519 bytes at most.
    const std::size_t length = data.size() + 2;
    const std::string segment = std::string("\xFF\xE2") + char(length >> 8) + char(length & 0xFF) + data;
    return {segment.begin(), segment.end()};
}

// Either the chunks pass as they came or the profile is dropped completely; nothing is sorted or
// repaired. In the case with a further chunk of text, even the complete profile in the first chunk
// goes.
TEST(JpegMarkers_Replace, AProfileIsKeptOnlyWholeInOrderAndReadable)
{
    const auto none = [](std::span<const std::uint8_t>, PictureSize) { return std::vector<std::uint8_t>{}; };
    // With no profile of its own, its plain output is what a dropped profile has to lead to.
    const auto original = test::readBytes(test::testdata("metadata/leica-ii.jpg"));  // no profile
    const auto p3 = test::readBytes(test::testdata("colour/display-p3.icc"));
    const std::span<const std::uint8_t> whole(p3);
    const std::size_t half = p3.size() / 2;
    // The size in the profile's header stays as it was, so the text lies behind the declared end.
    auto withText = p3;
    const std::string place = "ORT-Atlantis 52.5163 13.3777";
    withText.insert(withText.end(), place.begin(), place.end());
    auto noSignature = p3;
    // An ICC profile has its signature at byte 36 of the header. Size and everything else stay
    // right, so this case fails on the signature alone.
    std::memcpy(noSignature.data() + 36, "xxxx", 4);  // "acsp"
    const std::vector<std::uint8_t> text(place.begin(), place.end());
    const auto join = [](std::vector<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> segments;
        bool kept;
    } cases[] = {
        {"a whole profile in one chunk", profileChunk(1, 1, whole), true},
        {"a whole profile in two chunks",
         join({profileChunk(1, 2, whole.first(half)), profileChunk(2, 2, whole.subspan(half))}), true},
        {"two chunks out of order",
         join({profileChunk(2, 2, whole.subspan(half)), profileChunk(1, 2, whole.first(half))}), false},
        {"the first of two chunks only", profileChunk(1, 2, whole.first(half)), false},
        {"chunks numbered from 0",
         join({profileChunk(0, 2, whole.first(half)), profileChunk(1, 2, whole.subspan(half))}), false},
        {"a profile with text after its declared end", profileChunk(1, 1, withText), false},
        {"a whole profile and a further chunk of text", join({profileChunk(1, 1, whole), profileChunk(2, 2, text)}),
         false},
        {"text under the profile's name", profileChunk(1, 1, text), false},
        {"a profile lcms2 does not open", profileChunk(1, 1, noSignature), false},
        {"an empty chunk", profileChunk(1, 1, {}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = original;
        source.insert(source.begin() + 2, c.segments.begin(), c.segments.end());
        const auto out = withReplacedMetadata(source, none);
        // All chunks are looked for as one run of bytes: kept means the same numbers, the same
        // order and nothing in between.
        const bool found = std::search(out.begin(), out.end(), c.segments.begin(), c.segments.end()) != out.end();
        EXPECT_EQ(found, c.kept);
        if (!c.kept) {
            EXPECT_TRUE(test::sameBytes(out, withReplacedMetadata(original, none)));
        }
    }
}

TEST(JpegMarkers_Replace, AdobesMarkerIsCutToItsStandardLength)
{
    const auto none = [](std::span<const std::uint8_t>, PictureSize) { return std::vector<std::uint8_t>{}; };
    for (const char* f : {"metadata/hidden-segments-ii.jpg", "metadata/hidden-segments-mm.jpg"}) {
        SCOPED_TRACE(f);
        const auto source = test::readBytes(test::testdata(f));
        const auto out = withReplacedMetadata(source, none);
        const std::string bytes(out.begin(), out.end());
        // Searches the whole output, not just Adobe's marker, so the text cannot have moved
        // elsewhere.
        EXPECT_EQ(bytes.find("ORT-Atlantis"), std::string::npos);
        const Layout after = layoutOf(out);
        const auto adobe =
            std::find_if(after.header.begin(), after.header.end(), [](const Marker& m) { return m.code == 0xEE; });
        ASSERT_NE(adobe, after.header.end());
        // 12 bytes: the name (5), the version 100 (2), two flag fields (2 each) and the colour
        // transform (1). The last must survive, since decoders choose the colour conversion by it;
        // the decoded rows below would show a change.
        EXPECT_EQ(adobe->data, (std::vector<std::uint8_t>{'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 1}));
        const DecodedPhoto a = decodeJpeg(source.data(), source.size());
        const DecodedPhoto b = decodeJpeg(out.data(), out.size());
        ASSERT_EQ(b.picture.height(), a.picture.height());
        for (int y = 0; y < a.picture.height(); ++y)
            ASSERT_EQ(std::memcmp(a.picture.row(y), b.picture.row(y), a.picture.stride()), 0) << "row " << y;
    }
}

TEST(JpegMarkers_Broken, NoJpegIsRefusedAShortenedFileEndsWhereItsBytesEnd)
{
    const std::vector<std::uint8_t> text = {'k', 'e', 'i', 'n', ' ', 'J', 'P', 'E', 'G'};
    const auto none = [](std::span<const std::uint8_t>, PictureSize) { return std::vector<std::uint8_t>{}; };
    // Without an SOI at the start there is nothing to work on, so this is an exception and not an
    // empty result.
    EXPECT_EQ(test::messageOf<EJPEG>([&] { withReplacedMetadata(text, none); }), "JPEG-Fehler #53");

    auto cut = test::readBytes(test::testdata("metadata/iphone-mm.jpg"));
    const auto whole = withReplacedMetadata(cut, none);
    cut.resize(cut.size() - 1000);  // in the scan
    const auto out = withReplacedMetadata(cut, none);
    ASSERT_GT(out.size(), 1000u);
    // The output lacks just the bytes the source lacks: no EOI is added and the rest of the scan
    // is passed on as it is.
    EXPECT_TRUE(test::sameBytes(out, std::vector<std::uint8_t>(whole.begin(), whole.end() - 1000)));
    // The SOI and the JFIF header take 20 bytes, so 20 of the next segment are left and its length
    // points beyond the end.
    cut.resize(40);  // in the Exif segment: nothing after it can be trusted
    EXPECT_EQ(withReplacedMetadata(cut, none).size(), 2u + 18u);  // SOI and the JFIF header
}

}  // namespace
}  // namespace fotoschlank
