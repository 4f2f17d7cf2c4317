/*
 * Runs whole-file shrinking from source path to written output and judges it by reading the result
 * back from disk. A source no larger than the target is copied byte for byte; a larger one is
 * decoded, brought within the pixel limit and encoded at a quality whose size falls below the
 * target, or at quality 1 if none does. Tests steer between these two paths through the target,
 * and a target of 0 forces any non-empty file through the decoder. Most go through test::shrinkTo,
 * while those that need a folder opened earlier or their own settings object call shrinkFile
 * directly. Each test writes into its own temporary folder.
 */
#include "engine/shrink.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "engine/formats/jpeg_decode.h"
#include "engine/jpeg_encode.h"
#include "runtime/errors.h"
#include "tests/support/output_place.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// The markers of a JPEG file up to its first scan.
std::vector<int> markersOf(const std::vector<std::uint8_t>& jpeg)
{
    // The walk starts behind the two-byte start marker and hops from segment to segment. It ends
    // at the first scan, at a byte that is not 0xFF where a marker should be, or when fewer than
    // four bytes remain, so both length bytes can be read.
    std::vector<int> markers;
    for (std::size_t i = 2; i + 4 <= jpeg.size() && jpeg[i] == 0xFF;) {
        markers.push_back(jpeg[i + 1]);
        // Entropy-coded data follows the scan header and has no segment lengths to hop by.
        if (jpeg[i + 1] == 0xDA)
            break;
        // The big-endian length counts its own two bytes but not the marker's two. A segment FF E0
        // 00 10 therefore moves i by 2 + 16 = 18.
        i += 2 + std::size_t(jpeg[i + 2] << 8 | jpeg[i + 3]);
    }
    return markers;
}

// Accepts only a file with a baseline frame header and three components, and without the extras
// that a source may carry.
void expectCleanBaseline(const std::vector<std::uint8_t>& jpeg)
{
    const auto m = markersOf(jpeg);
    EXPECT_NE(std::find(m.begin(), m.end(), 0xC0), m.end());
    // Progressive frames (C2), Exif or XMP (E1), colour profiles (E2), comments (FE) and Adobe's
    // segment (EE) must all be absent before the scan.
    for (int forbidden : {0xC2, 0xE1, 0xE2, 0xFE, 0xEE})
        EXPECT_EQ(std::find(m.begin(), m.end(), forbidden), m.end()) << std::hex << forbidden;
    // Counted from the marker byte, the frame header holds the length at 1 and 2, the precision at
    // 3, the height at 4 and 5, the width at 6 and 7, and the component count at 8. Ending the
    // search 10 bytes early keeps sof[8] inside the vector.
    const auto sof = std::find(jpeg.begin(), jpeg.end() - 10, 0xC0);
    EXPECT_EQ(sof[8], 3);  // three components
}

TEST(ShrinkFile_Decision, CopiesUpToTheTargetAndReencodesOneByteMore)
{
    // Tests both sides of the copy decision: 6000 bytes against a target of 6000 are copied, 6001
    // are re-encoded.
    test::TempFolder dir;
    auto bytes = test::readBytes(test::testdata("edge/ljt_testorig.jpg"));
    bytes.resize(6000, 0);  // padding after EOI
    test::writeBytes(dir.file("exact.jpg"), bytes);
    bytes.push_back(0);
    test::writeBytes(dir.file("over.jpg"), bytes);

    const ShrinkResult copied =
        test::shrinkTo(dir.file("exact.jpg"), dir.file("klein_exact.jpg"), Settings{1024, 6000});
    EXPECT_FALSE(copied.reencoded);
    EXPECT_EQ(copied.bytes, 6000u);
    // The padding has to survive too, which shows that the copy does not pass through the decoder.
    EXPECT_TRUE(test::sameBytes(test::readBytes(dir.file("klein_exact.jpg")), test::readBytes(dir.file("exact.jpg"))));

    const ShrinkResult shrunk = test::shrinkTo(dir.file("over.jpg"), dir.file("klein_over.jpg"), Settings{1024, 6000});
    EXPECT_TRUE(shrunk.reencoded);
    const auto out = test::readBytes(dir.file("klein_over.jpg"));
    EXPECT_EQ(shrunk.bytes, out.size());
    // A re-encoded file must be strictly smaller than the target, whereas a copy may equal it.
    EXPECT_LT(out.size(), 6000u);
    // Both sides are under the limit of 1024, so the picture is not scaled up to it.
    EXPECT_EQ(shrunk.width, 227);
    EXPECT_EQ(shrunk.height, 149);
    EXPECT_GE(shrunk.quality, 1);
    expectCleanBaseline(out);
}

TEST(ShrinkFile_Output, GreyAndProgressiveBecomeThreeComponentBaseline)
{
    // The small target forces every source through the encoder, and the limit of 100 then fixes
    // the longer side of each result.
    test::TempFolder dir;
    for (const char* f : {"edge/ljt_testimggray.jpg", "edge/ljt_testimgp.jpg", "edge/pil_app13-multiple.jpg",
                          "edge/pil_hopper_gray.jpg", "edge/jd_ycck.jpg"}) {
        SCOPED_TRACE(f);
        const std::string out = dir.file("klein.jpg");
        const ShrinkResult r = test::shrinkTo(test::testdata(f), out, Settings{100, 1000});
        EXPECT_TRUE(r.reencoded);
        const auto bytes = test::readBytes(out);
        expectCleanBaseline(bytes);
        // Decoding the output again shows that a grey source, too, was stored as colour and that
        // the file opens.
        const DecodedPhoto d = decodeJpeg(bytes.data(), bytes.size());
        EXPECT_EQ(d.picture.format(), PixelFormat::Rgb24);
        EXPECT_EQ(std::max(d.picture.width(), d.picture.height()), 100);
    }
}

TEST(ShrinkFile_Output, MeetsTheTargetAtTheLimitSize)
{
    test::TempFolder dir;
    const ShrinkResult r =
        test::shrinkTo(test::testdata("edge/eo_Landscape_1.jpg"), dir.file("klein.jpg"), Settings{640, 40000});
    // A copy would make the size and quality checks below meaningless, so the test stops here.
    ASSERT_TRUE(r.reencoded);
    EXPECT_EQ(r.width, 640);
    // The source is 1800 x 1200, and 1200 * 640 / 1800 = 426.67 is truncated, not rounded.
    EXPECT_EQ(r.height, 426);
    const auto out = test::readBytes(dir.file("klein.jpg"));
    EXPECT_LT(out.size(), 40000u);
    EXPECT_EQ(out.size(), r.bytes);
    EXPECT_LT(r.quality, 100);  // quality 100 of this photo is far above 40 kB
}

TEST(ShrinkFile_Orientation, EveryOrientationComesOutUpright)
{
    test::TempFolder dir;
    for (const std::string kind : {"Landscape", "Portrait"}) {
        // Shrinks the variant with orientation n and returns the decoded pixels of the output, so
        // the comparison covers what a viewer would show.
        auto shrink = [&](int n) {
            const std::string out = dir.file("klein_" + std::to_string(n) + ".jpg");
            test::shrinkTo(test::testdata("edge/eo_" + kind + "_" + std::to_string(n) + ".jpg"), out,
                           Settings{600, 100000});
            const auto bytes = test::readBytes(out);
            return decodeJpeg(bytes.data(), bytes.size()).picture;
        };
        // Orientation 1 means the pixels are stored upright already, which makes its output the
        // yardstick for the others.
        const Picture reference = shrink(1);
        EXPECT_EQ(std::max(reference.width(), reference.height()), 600);
        // Exif defines 1 to 8; the variant numbered 0 lies outside that range and must still match
        // the reference.
        for (int n = 0; n <= 8; ++n) {
            SCOPED_TRACE(kind + " " + std::to_string(n));
            const Picture p = shrink(n);
            ASSERT_EQ(p.width(), reference.width());
            ASSERT_EQ(p.height(), reference.height());
            // The size check cannot tell a mirrored or half-turned picture from an upright one, so
            // the pixels are compared as well. The margin allows for differences between
            // separately encoded JPEGs.
            EXPECT_LT(test::meanDifference(p, reference), 10.0);
        }
    }
}

TEST(ShrinkFile_Errors, TextsOfEveryFailure)
{
    test::TempFolder dir;
    const std::string text = "Dies ist keine JPEG-Datei.\n";
    test::writeBytes(dir.file("text.jpg"), std::vector<std::uint8_t>(text.begin(), text.end()));
    // A folder with a photo's name has to fail as a denied access, not as a missing file.
    ASSERT_TRUE(std::filesystem::create_directory(test::fsPath(dir.file("Urlaub.jpg"))));
    const std::string photo = test::testdata("edge/ljt_testorig.jpg");
    const std::string broken = test::testdata("edge/jd_missing-sos.jpg");
    const std::string ziel = dir.file("klein.jpg");

    EXPECT_EQ(test::messageOf<EInOutError>([&] {
                  test::shrinkTo(dir.file("fehlt.jpg"), ziel, {1024, 200000});
              }),
              "Datei nicht gefunden");
    EXPECT_EQ(test::messageOf<EInOutError>([&] {
                  test::shrinkTo(dir.file("Urlaub.jpg"), ziel, {1024, 200000});
              }),
              "Dateizugriff verweigert");
    // The target of 0 matters: with a larger one these few bytes of text would be copied without a
    // look at their format.
    EXPECT_EQ(test::messageOf<EJPEG>([&] {
                  test::shrinkTo(dir.file("text.jpg"), ziel, {1024, 0});
              }),
              "JPEG-Fehler #53");
    // The limit is looked at after decoding: a broken file reports its JPEG error first.
    EXPECT_EQ(test::messageOf<EJPEG>([&] { test::shrinkTo(broken, ziel, {0, 0}); }).rfind("JPEG-Fehler #", 0), 0u);
    // The output folder went away after the run had opened it (where the
    // system lets it): the system's reason follows.
    if (const auto gone = test::inVanishedFolder(dir, "klein.jpg")) {
        // Only the start of the message is fixed, since the system's own reason follows it.
        const std::string cannotCreate =
            "Datei \"" + dir.file("Komprimiert/klein.jpg") + "\" kann nicht erstellt werden. ";
        // The folder was opened before it vanished, so shrinkFile gets that open folder instead of
        // a path. The target of 1000 selects re-encoding, whose failure is an EFCreateError; a
        // failed copy throws ECopyError.
        const std::string message = test::messageOf<EFCreateError>([&] {
            shrinkFile(photo, gone->folder, gone->name, Settings{1024, 1000});
        });
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the message begins with this text.
        EXPECT_EQ(message.rfind(cannotCreate, 0), 0u) << message;
        EXPECT_GT(message.size(), cannotCreate.size()) << message;
    }
    EXPECT_FALSE(test::exists(ziel));  // none of the failures left an output
}

// Records each reading of the numbers; throws at the reading named `failAt`.
class RecordingSettings final : public ShrinkSettings {
public:
    // failAt joins a reading's name and its position counted from 1, such as "limit3"; an empty
    // string matches no reading.
    RecordingSettings(Settings numbers, std::string failAt) : numbers_(numbers), failAt_(std::move(failAt)) {}

    // Both target readings are recorded under the same name, so only the position tells them
    // apart: "target1" is this one and "target4" the one before the search.
    std::int64_t targetAfterMeasuring() override
    {
        read("target");
        return numbers_.targetBytes;
    }
    // The interface allows for no limit at this point; this implementation always supplies one.
    std::optional<int> limitBeforeDecoding() override
    {
        read("early");
        return numbers_.pixelLimit;
    }
    int limitAfterDecoding() override
    {
        read("limit");
        return numbers_.pixelLimit;
    }
    std::int64_t targetBeforeSearch() override
    {
        read("target");
        return numbers_.targetBytes;
    }

    // Public because the test compares it after shrinkFile has returned or thrown.
    std::vector<std::string> reads;

private:
    void read(const std::string& what)
    {
        // Recording comes before the check, so the list includes the reading that throws and its
        // size is already that reading's position. With two entries present, reading "limit" makes
        // three and matches "limit3".
        reads.push_back(what);
        if (what + std::to_string(reads.size()) == failAt_)
            throw EConvertError("'" + failAt_ + "' ist kein gültiger Integerwert");
    }

    Settings numbers_;
    std::string failAt_;
};

TEST(ShrinkFile_Settings, AreReadAtTheirPointsInOrderAndTheirErrorsPassUnchanged)
{
    test::TempFolder dir;
    const std::string photo = test::testdata("edge/ljt_testorig.jpg");
    const std::string broken = test::testdata("edge/jd_missing-sos.jpg");
    // Each row pairs one way through shrinkFile with the exact readings it may make. The missing
    // source fails before "target1" can throw, and the broken file fails in the decoder before
    // "limit3" can, so in both rows the file's error wins over the setting's.
    const struct {
        const char* label;
        std::string source;
        Settings numbers;
        std::string failAt;  // reading name and its position, "" for none
        std::vector<std::string> reads;
        const char* error;  // the message's start, nullptr for success
    } cases[] = {
        {"re-encoded", photo, {100, 1000}, "", {"target", "early", "limit", "target"}, nullptr},
        {"copied", photo, {100, 200000}, "", {"target"}, nullptr},
        {"missing source: measured before any reading",
         dir.file("fehlt.jpg"),
         {100, 1000},
         "target1",
         {},
         "Datei nicht gefunden"},
        {"broken file: its JPEG error before the limit is read",
         broken,
         {100, 0},
         "limit3",
         {"target", "early"},
         "JPEG-Fehler #"},
        {"target unreadable at once", photo, {100, 1000}, "target1", {"target"}, "'target1'"},
        {"limit unreadable after decoding", photo, {100, 1000}, "limit3", {"target", "early", "limit"}, "'limit3'"},
        {"target unreadable before the search",
         photo,
         {100, 1000},
         "target4",
         {"target", "early", "limit", "target"},
         "'target4'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string ziel = dir.file("klein.jpg");
        // All rows share one output name; a file left by an earlier row would falsify the
        // existence checks below.
        std::filesystem::remove(ziel);
        const test::OutputPlace out = test::outputPlaceOf(ziel);
        RecordingSettings settings(c.numbers, c.failAt);
        std::string error;
        try {
            shrinkFile(c.source, out.folder, out.name, settings);
        } catch (const Error& e) {
            error = e.what();
        }
        // Checked for failures as well, since a reading made too early or once too often would not
        // show in the error text.
        EXPECT_EQ(settings.reads, c.reads);
        if (c.error) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_FALSE(test::exists(ziel));
        } else {
            EXPECT_EQ(error, "");
            EXPECT_TRUE(test::exists(ziel));
        }
    }
}

TEST(ShrinkFile_Copy, TextFileWithinTheTargetIsCopiedUnchanged)
{
    // The text is 27 bytes long and fits the target, so it never reaches the decoder that rejects
    // the same text when the target is 0.
    test::TempFolder dir;
    const std::string text = "Dies ist keine JPEG-Datei.\n";
    test::writeBytes(dir.file("text.jpg"), std::vector<std::uint8_t>(text.begin(), text.end()));
    const ShrinkResult r = test::shrinkTo(dir.file("text.jpg"), dir.file("klein_text.jpg"), Settings{1024, 200000});
    EXPECT_FALSE(r.reencoded);
    EXPECT_TRUE(test::sameBytes(test::readBytes(dir.file("klein_text.jpg")), test::readBytes(dir.file("text.jpg"))));
}

TEST(ShrinkFile_Copy, FailedCopyThrowsItsReason)
{
    test::TempFolder dir;
    const auto gone = test::inVanishedFolder(dir, "klein.jpg");
    // Whether an open folder can be removed depends on the system, so the test is skipped where it
    // cannot.
    if (!gone)
        GTEST_SKIP() << "an output folder held open by a run cannot be removed here";
    const std::string ziel = dir.file("Komprimiert/klein.jpg");
    const std::string cannotCreate = "Datei \"" + ziel + "\" kann nicht erstellt werden. ";
    // With a target of 200000 this photo takes the copying path, hence ECopyError with the same
    // opening words that the encoding path uses.
    const std::string message = test::messageOf<ECopyError>([&] {
        shrinkFile(test::testdata("edge/ljt_testorig.jpg"), gone->folder, gone->name, Settings{1024, 200000});
    });
    EXPECT_EQ(message.rfind(cannotCreate, 0), 0u) << message;
    EXPECT_GT(message.size(), cannotCreate.size()) << message;
    EXPECT_FALSE(test::exists(ziel));
}

TEST(ShrinkFile_Target, AMissedTargetIsMarkedAndTheOutputStillWritten)
{
    test::TempFolder dir;
    const std::string photo = test::testdata("edge/eo_Landscape_1.jpg");  // 1800 x 1200
    // The rows cover a target reached, a target out of reach at quality 1, one that no size can
    // meet, and a plain copy, which is never marked.
    const struct {
        Settings settings;
        bool reencoded;
        bool aboveTarget;
    } cases[] = {
        {{640, 40000}, true, false},     // reached on the way down
        {{5000, 10000}, true, true},     // the full picture at quality 1 stays above 10 kB
        {{1024, 0}, true, true},         // nothing is below 0 bytes
        {{1024, 1000000}, false, false}  // copied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.settings.pixelLimit) + " px, " + std::to_string(c.settings.targetBytes) + " B");
        const std::string ziel = dir.file("klein.jpg");
        const ShrinkResult r = test::shrinkTo(photo, ziel, c.settings);
        EXPECT_EQ(r.reencoded, c.reencoded);
        EXPECT_EQ(r.aboveTarget, c.aboveTarget);
        // The reported size must match the file for copies and re-encoded outputs alike. Each row
        // replaces the output of the row before.
        EXPECT_EQ(test::readBytes(ziel).size(), r.bytes);
        // A miss is reported only after the search has gone down to quality 1. A size equal to the
        // target still counts as a miss, hence GE here and LT below.
        if (c.aboveTarget) {
            EXPECT_EQ(r.quality, 1);
            EXPECT_GE(std::int64_t(r.bytes), c.settings.targetBytes);
        } else if (c.reencoded) {
            EXPECT_LT(std::int64_t(r.bytes), c.settings.targetBytes);
        }
    }
}

TEST(ShrinkFile_Threads, SeveralFilesAtOnceGiveTheSameBytes)
{
    test::TempFolder dir;
    // The sources differ in kind, among them a rotated, a grey and a YCCK picture, so that the
    // threads run different conversions side by side.
    const std::vector<std::string> files = {"edge/eo_Landscape_6.jpg", "edge/ljt_testimggray.jpg",
                                            "edge/pil_hopper.jpg", "edge/jd_ycck.jpg"};
    for (std::size_t i = 0; i < files.size(); ++i)
        test::shrinkTo(test::testdata(files[i]), dir.file("seq" + std::to_string(i)), Settings{300, 3000});
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while threads run. The file list
    // and folder may be captured by reference, as the joins below come before the end of their
    // lifetime.
    for (std::size_t i = 0; i < files.size(); ++i)
        threads.emplace_back([&, i] {
            test::shrinkTo(test::testdata(files[i]), dir.file("par" + std::to_string(i)), Settings{300, 3000});
        });
    for (auto& t : threads)
        t.join();
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(test::sameBytes(test::readBytes(dir.file("seq" + std::to_string(i))),
                                    test::readBytes(dir.file("par" + std::to_string(i)))));
}

// A synthetic picture of the given size, written as a JPEG file.
std::string writeShape(const test::TempFolder& dir, int width, int height)
{
    // The pattern varies along rows and columns and wraps at 256: byte 60 of row 0 is 300 - 256 =
    // 44. Filling by stride covers the whole row whatever its width.
    Picture p = Picture::allocate(width, height, PixelFormat::Rgb24);
    for (int y = 0; y < height; ++y)
        for (std::size_t i = 0; i < p.stride(); ++i)
            p.row(y)[i] = static_cast<std::uint8_t>(i * 5 + std::size_t(y) * 3);
    std::vector<std::uint8_t> bytes;
    encodeJpeg(p, 90, bytes);
    // The dimensions form the name, so different shapes do not overwrite each other.
    const std::string path = dir.file(std::to_string(width) + "x" + std::to_string(height) + ".jpg");
    test::writeBytes(path, bytes);
    return path;
}

TEST(ShrinkFile_PixelLimit, EveryShapeGivesAJpegThatOpens)
{
    test::TempFolder dir;
    // The longer side becomes the limit and the shorter one is scaled and truncated, but never
    // below 1. For 1025 x 10 that gives 10 * 1024 / 1025 = 9.99, so 9; for 640 x 480 at limit 1 it
    // gives 0, raised to 1.
    const struct {
        int width, height, limit;
        PictureSize expected;
    } cases[] = {
        {5000, 3, 1024, {1024, 1}},                               // 3 * 1024 / 5000 truncates to 0: one row is kept
        {3, 5000, 1024, {1, 1024}}, {1025, 10, 1024, {1024, 9}},  // other sizes keep the truncation
        {640, 480, 1, {1, 1}},      {1, 1, 1, {1, 1}},           {300, 200, 1024, {300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " L=" + std::to_string(c.limit));
        const std::string ziel = dir.file("klein.jpg");
        // Target 0 sends even the 1 x 1 picture through scaling and encoding instead of copying
        // it.
        const ShrinkResult r = test::shrinkTo(writeShape(dir, c.width, c.height), ziel, {c.limit, 0});
        ASSERT_TRUE(r.reencoded);
        EXPECT_EQ((PictureSize{r.width, r.height}), c.expected);
        const auto out = test::readBytes(ziel);
        ASSERT_EQ(out.size(), r.bytes);
        const DecodedPhoto d = decodeJpeg(out.data(), out.size());
        // The size is checked twice, as reported above and here as a decoder reads it from the
        // file.
        EXPECT_EQ((PictureSize{d.picture.width(), d.picture.height()}), c.expected);
    }
}

TEST(ShrinkFile_PixelLimit, ALimitBelowOneFailsTheFileWithoutOutput)
{
    test::TempFolder dir;
    const std::string photo = test::testdata("edge/ljt_testorig.jpg");
    for (const int limit : {0, -5}) {
        SCOPED_TRACE(limit);
        const std::string ziel = dir.file("klein.jpg");
        // Target 0 rules out a copy, so the limit is needed and gets checked.
        EXPECT_EQ(test::messageOf<EPixelLimitError>([&] {
                      test::shrinkTo(photo, ziel, {limit, 0});
                  }),
                  "Die Pixel-Bildgröße muss mindestens 1 sein.");
        EXPECT_FALSE(test::exists(ziel));
        // A file within the target is copied: its pixel limit does not count.
        const ShrinkResult copied = test::shrinkTo(photo, ziel, {limit, 200000});
        EXPECT_FALSE(copied.reencoded);
        EXPECT_TRUE(test::sameBytes(test::readBytes(ziel), test::readBytes(photo)));
        // The next limit expects no output, so the copy must not stay behind.
        std::filesystem::remove(ziel);
    }
}

TEST(ShrinkFile_Warnings, ATruncatedFileIsShrunkAndItsWarningsCounted)
{
    test::TempFolder dir;
    // Missing image data is a warning, not an error: the file still yields an output, and the
    // count tells the caller about the damage.
    const ShrinkResult truncated =
        test::shrinkTo(test::testdata("edge/pil_truncated_jpeg.jpg"), dir.file("a.jpg"), {1024, 0});
    EXPECT_TRUE(truncated.reencoded);
    EXPECT_GT(truncated.warnings, 0);
    // An intact file as the counterpart shows that the count is not raised for every picture.
    const ShrinkResult clean = test::shrinkTo(test::testdata("edge/ljt_testorig.jpg"), dir.file("b.jpg"), {1024, 0});
    EXPECT_EQ(clean.warnings, 0);
}

TEST(ShrinkFile_Testdata, EveryFileGivesAnOutputOrOneOfOurErrors)
{
    test::TempFolder dir;
    int outputs = 0, errors = 0;
    for (const char* folder : {"edge", "photos"}) {
        for (const auto& entry : std::filesystem::directory_iterator(test::testdata(folder))) {
            const std::string path = entry.path().string();
            SCOPED_TRACE(path);
            const std::string ziel = dir.file("klein_" + entry.path().filename().string());
            // The source must stay untouched whether shrinking succeeds or fails, so its hash is
            // compared after either outcome.
            const std::string before = test::sha256(path);
            try {
                // Target 0: every non-empty file is decoded and re-encoded.
                const ShrinkResult r = test::shrinkTo(path, ziel, Settings{256, 0});
                const auto out = test::readBytes(ziel);
                EXPECT_EQ(out.size(), r.bytes);
                // An empty file is the exception: its 0 bytes do not exceed the target of 0, so it
                // is copied and there is nothing to decode.
                if (r.reencoded) {
                    const DecodedPhoto d = decodeJpeg(out.data(), out.size());
                    EXPECT_EQ(d.picture.width(), r.width);
                    EXPECT_EQ(d.picture.height(), r.height);
                    EXPECT_LE(std::max(r.width, r.height), 256);
                    // No encoding is smaller than 0 bytes, so the search always runs down to the
                    // lowest quality.
                    EXPECT_EQ(r.quality, 1);
                }
                ++outputs;
            } catch (const EJPEG& e) {
                // A source that cannot be decoded must not leave a partial output behind.
                EXPECT_FALSE(test::exists(ziel)) << e.what();
                ++errors;
            } catch (const EOutOfResources& e) {  // a frame too large for a bitmap
                EXPECT_FALSE(test::exists(ziel)) << e.what();
                ++errors;
            } catch (const Error& e) {
                // The two expected kinds are caught above; any other error of the program fails
                // the test but lets the loop go on to the next file.
                ADD_FAILURE() << "unexpected error: " << e.what();
            }
            EXPECT_EQ(test::sha256(path), before);
        }
    }
    // The minimum counts keep the test from passing on nearly empty folders or on files that all
    // end the same way.
    EXPECT_GT(outputs, 100);
    EXPECT_GT(errors, 5);
}

}  // namespace
}  // namespace fotoschlank
