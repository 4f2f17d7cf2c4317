// The window's per-file shrink with the real engine: when each field is read,
// what its texts mean, and what a limit below 1 does.
#include "run/window_shrink.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "tests/support/colour_oracle.h"
#include "tests/support/output_place.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// One file into the folder of Ziel, opened beforehand as a run opens it.
ShrinkResult shrinkTo(const std::string& Quelle, const std::string& Ziel, const FieldTexts& fields)
{
    // The engine takes an open folder and a bare name, not a path. The place is held in a local so
    // that the folder stays open for the whole call.
    const test::OutputPlace out = test::outputPlaceOf(Ziel);
    return VerkleinereDatei(Quelle, out.folder, out.name, fields);
}

FieldTexts fields(std::string limit, std::string targetKb)
{
    // Texts that do not change between readings. They are captured by value, since the functions
    // are called after the parameters are gone.
    return {[limit] { return limit; }, [targetKb] { return targetKb; }};
}

// Pins the number and order of the readings. The other tests rely on it when they change a text
// from one reading to the next.
TEST(WindowShrink_Reading, FieldsAreReadAtTheirPointsOnly)
{
    test::TempFolder dir;
    std::vector<std::string> reads;
    const FieldTexts logged{[&] {
                                reads.push_back("limit");
                                return std::string("100");
                            },
                            [&] {
                                reads.push_back("target");
                                // A target of 1 KB is below the size of the photo, which forces
                                // the full way through decoding and search.
                                return std::string("1");
                            }};
    shrinkTo(test::testdata("edge/ljt_testorig.jpg"), dir.file("klein_a.jpg"), logged);
    // The limit is looked at once before decoding (to scale while decoding);
    // the reading after decoding is the one that counts.
    EXPECT_EQ(reads, (std::vector<std::string>{"target", "limit", "limit", "target"}));

    reads.clear();
    // The limit function still logs, so its absence from the list shows that a file within 200 KB
    // is copied after a single look at the target.
    shrinkTo(test::testdata("edge/ljt_testorig.jpg"), dir.file("klein_b.jpg"), {logged.pixelLimit, [&] {
                                                                                    reads.push_back("target");
                                                                                    return std::string("200");
                                                                                }});
    EXPECT_EQ(reads, std::vector<std::string>{"target"});
}

TEST(WindowShrink_Reading, TheLimitReadAfterDecodingCounts)
{
    // Whatever the early look saw, the output is that of the later reading.
    test::TempFolder dir;
    const std::string photo = test::testdata("edge/eo_Portrait_6.jpg");
    // The early look may be too small, too large, no number or below 1. None of these may fail the
    // file or leave its mark: a picture decoded small for 300 must not be the source for 500.
    const struct {
        const char* early;
        const char* later;
    } cases[] = {{"300", "500"},  {"300", "5000"}, {"5000", "300"}, {"abc", "300"},
                 {"300", "0300"}, {"0", "300"},    {"-5", "300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.early) + " -> " + c.later);
        int reads = 0;
        const FieldTexts changing{[&] { return std::string(++reads == 1 ? c.early : c.later); },
                                  [] { return std::string("100"); }};
        shrinkTo(photo, dir.file("changing.jpg"), changing);
        // The reference reads the later text both times, so equal bytes mean that the early one
        // had no influence.
        shrinkTo(photo, dir.file("steady.jpg"), fields(c.later, "100"));
        EXPECT_TRUE(
            test::sameBytes(test::readBytes(dir.file("changing.jpg")), test::readBytes(dir.file("steady.jpg"))));
    }
    int reads = 0;
    // The second text has two letters O in place of zeros. The valid first reading does not save
    // it, as the later one is converted anew.
    const FieldTexts turnsInvalid{[&] { return std::string(++reads == 1 ? "300" : "3OO"); },
                                  [] { return std::string("100"); }};
    EXPECT_EQ(test::messageOf<EConvertError>([&] { shrinkTo(photo, dir.file("x.jpg"), turnsInvalid); }),
              "'3OO' ist kein gültiger Integerwert");
}

// Each case has two possible errors or a bad text at one reading, so the message that comes out
// shows which step ran first.
TEST(WindowShrink_Reading, TextsOfTheFieldErrors)
{
    test::TempFolder dir;
    const std::string photo = test::testdata("edge/ljt_testorig.jpg");
    const std::string broken = test::testdata("edge/jd_missing-sos.jpg");
    const std::string ziel = dir.file("klein.jpg");

    // The source is opened before the target text is read.
    EXPECT_EQ(test::messageOf<EInOutError>([&] { shrinkTo(dir.file("fehlt.jpg"), ziel, fields("x", "200 ")); }),
              "Datei nicht gefunden");
    // A trailing space makes the text invalid, and the message quotes it unchanged, space
    // included.
    EXPECT_EQ(test::messageOf<EConvertError>([&] { shrinkTo(photo, ziel, fields("1024", "200 ")); }),
              "'200 ' ist kein gültiger Integerwert");
    // An empty field is an error too; it does not count as 0.
    EXPECT_EQ(test::messageOf<EConvertError>([&] { shrinkTo(photo, ziel, fields("1024", "")); }),
              "'' ist kein gültiger Integerwert");
    // The limit is read after decoding: a broken file reports its JPEG error first.
    EXPECT_EQ(test::messageOf<EConvertError>([&] { shrinkTo(photo, ziel, fields("1024px", "1")); }),
              "'1024px' ist kein gültiger Integerwert");
    // The target "0" rules out the copy, so the broken file really is decoded. Only the start of
    // the message is compared, not the number after it.
    EXPECT_EQ(test::messageOf<EJPEG>([&] { shrinkTo(broken, ziel, fields("1024px", "0")); }).rfind("JPEG-Fehler #", 0),
              0u);
    // The same order for a limit that is a number but too small: the JPEG error still comes before
    // the limit error.
    EXPECT_EQ(test::messageOf<EJPEG>([&] { shrinkTo(broken, ziel, fields("0", "0")); }).rfind("JPEG-Fehler #", 0), 0u);
    // The target is read once more before the search.
    int targetReads = 0;
    // The first reading, "1", sends the photo on to decoding; the second, after the limit has been
    // accepted, fails.
    const FieldTexts secondReadBad{[] { return std::string("1024"); },
                                   [&] { return std::string(++targetReads == 1 ? "1" : "zwei"); }};
    EXPECT_EQ(test::messageOf<EConvertError>([&] { shrinkTo(photo, ziel, secondReadBad); }),
              "'zwei' ist kein gültiger Integerwert");
    // All failures above used this one path, and none of them left a file behind.
    EXPECT_FALSE(test::exists(ziel));
}

TEST(WindowShrink_PixelLimit, BelowOneFailsTheFileAfterDecodingAndWritesNothing)
{
    test::TempFolder dir;
    const std::string photo = test::testdata("edge/eo_Landscape_1.jpg");
    // "$0" and " -1" are accepted as numbers, so they end in the limit error and not in the
    // conversion error. A leading space is allowed, unlike the trailing one above.
    for (const char* limit : {"0", "-5", "$0", " -1"}) {
        SCOPED_TRACE(limit);
        const std::string ziel = dir.file("klein.jpg");
        EXPECT_EQ(test::messageOf<EPixelLimitError>([&] { shrinkTo(photo, ziel, fields(limit, "100")); }),
                  "Die Pixel-Bildgröße muss mindestens 1 sein.");
        EXPECT_FALSE(test::exists(ziel));
        // Within the target the file is copied; the limit is never read.
        const ShrinkResult copied = shrinkTo(photo, ziel, fields(limit, "100000"));
        EXPECT_FALSE(copied.reencoded);
        EXPECT_TRUE(test::sameBytes(test::readBytes(ziel), test::readBytes(photo)));
        // The next round checks again that a refused limit writes nothing, so the copy has to go
        // first.
        std::filesystem::remove(ziel);
    }
    // "1" is the smallest limit: a one-pixel picture that opens.
    const ShrinkResult one = shrinkTo(photo, dir.file("eins.jpg"), fields("1", "100"));
    // Both sides come out as 1: the shorter one, scaled along with the longer, must not drop to 0.
    EXPECT_EQ(one.width, 1);
    EXPECT_EQ(one.height, 1);
}

TEST(WindowShrink_Copy, FailedCopyThrowsItsReason)
{
    test::TempFolder dir;
    // The folder was opened and then removed, so the copy has a handle but no place to write. The
    // result is empty where the system does not let an open folder be removed.
    const auto gone = test::inVanishedFolder(dir, "klein_a.jpg");
    if (!gone)
        GTEST_SKIP() << "an output folder held open by a run cannot be removed here";
    const std::string cannotCreate =
        "Datei \"" + dir.file("Komprimiert/klein_a.jpg") + "\" kann nicht erstellt werden. ";
    const std::string message = test::messageOf<ECopyError>([&] {
        // The limit "x" would give a conversion error if it were read. The copy error shows that
        // the file took the copying way.
        VerkleinereDatei(test::testdata("edge/ljt_testorig.jpg"), gone->folder, gone->name, fields("x", "200"));
    });
    EXPECT_EQ(message.rfind(cannotCreate, 0), 0u) << message;
    // Something must follow the fixed part: the system's reason for the failure.
    EXPECT_GT(message.size(), cannotCreate.size()) << message;
}

TEST(WindowShrink_Colour, WideGamutPhotosLookLikeTheirSrgbRendering)
{
    test::TempFolder dir;
    for (const char* f : {"colour/prophoto.jpg", "colour/adobe-rgb.jpg"}) {
        SCOPED_TRACE(f);
        const std::string ziel = dir.file("klein.jpg");
        // The target of 20 KB forces re-encoding, the way on which the colours are converted.
        const ShrinkResult r = shrinkTo(test::testdata(f), ziel, fields("200", "20"));
        EXPECT_TRUE(r.reencoded);
        EXPECT_EQ(r.warnings, 0);
        // The output is measured against two pictures: the sRGB rendering of the source and the
        // source's pixel values taken without conversion.
        const test::Closeness c = test::closenessOf(ziel, test::testdata(f), {"-t1", "-b"});
        // 6 dB more means about half the error. An output that kept the wide-gamut values
        // unconverted would be nearer to the other picture and fail here.
        EXPECT_GT(c.psnrToRendering, c.psnrToUnconverted + 6);
        EXPECT_LT(c.toRendering.mean, 1.5);
        // Guards against a photo whose two references hardly differ, for which a small distance to
        // the rendering would prove nothing.
        EXPECT_GT(c.toUnconverted.mean, 2 * c.toRendering.mean);
    }
}

}  // namespace
}  // namespace fotoschlank
