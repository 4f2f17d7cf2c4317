/*
 * Checks two ways of finding the frame size: readJpegFrameSize takes a path, FrameSizeScanner
 * takes the bytes in order and in pieces of any length. The scanner is held against the path
 * version, also for files in which there is no size to find.
 */
#include "engine/jpeg_header.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

TEST(JpegHeader_FrameSize, ReadsTheFrameHeaderOnly)
{
    // Sizes as MANIFEST.tsv of the test data lists them.
    const struct {
        const char* file;
        PictureSize size;
    } cases[] = {
        {"edge/ljt_testorig.jpg", {227, 149}},
        {"edge/ljt_testimgp.jpg", {227, 149}},           // progressive
        {"edge/jd_ycck.jpg", {500, 333}},                // 557 KB of ICC before the frame
        {"edge/pil_junk_jpeg_header.jpg", {1024, 768}},  // junk between segments
        {"edge/jd_max_size.jpg", {65535, 65535}},
        {"photos/immich_craft-beer.jpg", {6000, 4000}},
        {"edge/eo_Portrait_6.jpg", {1800, 1200}},
    };
    for (const auto& c : cases) {
        const auto size = readJpegFrameSize(test::testdata(c.file));
        // Must end the test on failure, since the next line dereferences the result.
        ASSERT_TRUE(size) << c.file;
        EXPECT_EQ(*size, c.size) << c.file;
    }
}

TEST(JpegHeader_FrameSize, BytesGivenPieceByPieceGiveTheSizeTheFileGives)
{
    for (const char* f :
         {"edge/ljt_testorig.jpg", "edge/ljt_testimgp.jpg", "edge/jd_ycck.jpg", "edge/pil_junk_jpeg_header.jpg",
          "edge/jd_missing-sof.jpg", "edge/jd_empty.jpg", "metadata/iphone-mm.jpg"}) {
        SCOPED_TRACE(f);
        const auto bytes = test::readBytes(test::testdata(f));
        // Pieces of one byte split each marker and length field between calls. The last value
        // feeds the file at once, and its + 1 keeps the step above zero for an empty file.
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, bytes.size() + 1}) {
            FrameSizeScanner scanner;
            // Feeding goes on after the size is known, so later bytes must not change it.
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                scanner.feed(std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)));
            EXPECT_EQ(scanner.size(), readJpegFrameSize(test::testdata(f))) << piece;
        }
    }
}

TEST(JpegHeader_FrameSize, NothingForFilesWithoutAFrame)
{
    // A path that cannot be opened gives an empty result too, not an exception.
    for (const char* f : {"edge/jd_empty.jpg", "edge/jd_missing-sof.jpg", "edge/jd_missing-frame-image-1410.jpg",
                          "edge/does-not-exist.jpg"})
        EXPECT_FALSE(readJpegFrameSize(test::testdata(f))) << f;
}

}  // namespace
}  // namespace fotoschlank
