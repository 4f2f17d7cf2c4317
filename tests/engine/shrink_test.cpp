#include "engine/shrink.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/jpeg_decode.h"
#include "runtime/errors.h"
#include "tests/engine/test_support.h"

namespace fotoschlank {
namespace {

FieldTexts fields(std::string limit, std::string targetKb)
{
    return {[limit] { return limit; }, [targetKb] { return targetKb; }};
}

// The markers of a JPEG file up to its first scan.
std::vector<int> markersOf(const std::vector<std::uint8_t>& jpeg)
{
    std::vector<int> markers;
    for (std::size_t i = 2; i + 4 <= jpeg.size() && jpeg[i] == 0xFF;) {
        markers.push_back(jpeg[i + 1]);
        if (jpeg[i + 1] == 0xDA)
            break;
        i += 2 + std::size_t(jpeg[i + 2] << 8 | jpeg[i + 3]);
    }
    return markers;
}

void expectCleanBaseline(const std::vector<std::uint8_t>& jpeg)
{
    const auto m = markersOf(jpeg);
    EXPECT_NE(std::find(m.begin(), m.end(), 0xC0), m.end());
    for (int forbidden : {0xC2, 0xE1, 0xE2, 0xFE, 0xEE})
        EXPECT_EQ(std::find(m.begin(), m.end(), forbidden), m.end()) << std::hex << forbidden;
    const auto sof = std::find(jpeg.begin(), jpeg.end() - 10, 0xC0);
    EXPECT_EQ(sof[8], 3);  // three components
}

template <typename E>
std::string messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other exception: ") + e.what();
    }
    return "no exception";
}

TEST(VerkleinereDatei_Decision, CopiesUpToTheTargetAndReencodesOneByteMore)
{
    test::TempDir dir;
    auto bytes = test::readBytes(test::testdata("edge/ljt_testorig.jpg"));
    bytes.resize(6000, 0);  // padding after EOI
    test::writeBytes(dir.file("exact.jpg"), bytes);
    bytes.push_back(0);
    test::writeBytes(dir.file("over.jpg"), bytes);

    const ShrinkResult copied =
        VerkleinereDatei(dir.file("exact.jpg"), dir.file("klein_exact.jpg"), fields("1024", "6"));
    EXPECT_FALSE(copied.reencoded);
    EXPECT_EQ(copied.bytes, 6000u);
    EXPECT_EQ(test::readBytes(dir.file("klein_exact.jpg")), test::readBytes(dir.file("exact.jpg")));

    const ShrinkResult shrunk = VerkleinereDatei(dir.file("over.jpg"), dir.file("klein_over.jpg"), fields("1024", "6"));
    EXPECT_TRUE(shrunk.reencoded);
    const auto out = test::readBytes(dir.file("klein_over.jpg"));
    EXPECT_EQ(shrunk.bytes, out.size());
    EXPECT_LT(out.size(), 6000u);
    EXPECT_EQ(shrunk.width, 227);
    EXPECT_EQ(shrunk.height, 149);
    EXPECT_GE(shrunk.quality, 1);
    expectCleanBaseline(out);
}

TEST(VerkleinereDatei_Decision, FieldsAreReadAtTheirPointsOnly)
{
    test::TempDir dir;
    std::vector<std::string> reads;
    const FieldTexts logged{[&] {
                                reads.push_back("limit");
                                return std::string("100");
                            },
                            [&] {
                                reads.push_back("target");
                                return std::string("1");
                            }};
    VerkleinereDatei(test::testdata("edge/ljt_testorig.jpg"), dir.file("klein_a.jpg"), logged);
    // The limit is looked at once before decoding (to scale while decoding);
    // the reading after decoding is the one that counts.
    EXPECT_EQ(reads, (std::vector<std::string>{"target", "limit", "limit", "target"}));

    reads.clear();
    VerkleinereDatei(test::testdata("edge/ljt_testorig.jpg"), dir.file("klein_b.jpg"), {logged.pixelLimit, [&] {
                                                                                            reads.push_back("target");
                                                                                            return std::string("200");
                                                                                        }});
    EXPECT_EQ(reads, std::vector<std::string>{"target"});
}

TEST(VerkleinereDatei_Decision, TheLimitReadAfterDecodingCounts)
{
    // Whatever the early look saw, the output is that of the later reading.
    test::TempDir dir;
    const std::string photo = test::testdata("edge/eo_Portrait_6.jpg");
    const struct {
        const char* early;
        const char* later;
    } cases[] = {{"300", "500"}, {"300", "5000"}, {"5000", "300"}, {"abc", "300"}, {"300", "0300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.early) + " -> " + c.later);
        int reads = 0;
        const FieldTexts changing{[&] { return std::string(++reads == 1 ? c.early : c.later); },
                                  [] { return std::string("100"); }};
        VerkleinereDatei(photo, dir.file("changing.jpg"), changing);
        VerkleinereDatei(photo, dir.file("steady.jpg"), fields(c.later, "100"));
        EXPECT_EQ(test::readBytes(dir.file("changing.jpg")), test::readBytes(dir.file("steady.jpg")));
    }
    int reads = 0;
    const FieldTexts turnsInvalid{[&] { return std::string(++reads == 1 ? "300" : "3OO"); },
                                  [] { return std::string("100"); }};
    EXPECT_EQ(messageOf<EConvertError>([&] { VerkleinereDatei(photo, dir.file("x.jpg"), turnsInvalid); }),
              "'3OO' ist kein gültiger Integerwert");
}

TEST(VerkleinereDatei_Output, GreyAndProgressiveBecomeThreeComponentBaseline)
{
    test::TempDir dir;
    for (const char* f : {"edge/ljt_testimggray.jpg", "edge/ljt_testimgp.jpg", "edge/pil_app13-multiple.jpg",
                          "edge/pil_hopper_gray.jpg", "edge/jd_ycck.jpg"}) {
        SCOPED_TRACE(f);
        const std::string out = dir.file("klein.jpg");
        const ShrinkResult r = VerkleinereDatei(test::testdata(f), out, fields("100", "1"));
        EXPECT_TRUE(r.reencoded);
        const auto bytes = test::readBytes(out);
        expectCleanBaseline(bytes);
        const DecodedJpeg d = decodeJpeg(bytes.data(), bytes.size());
        EXPECT_EQ(d.picture.format(), PixelFormat::Rgb24);
        EXPECT_EQ(std::max(d.picture.width(), d.picture.height()), 100);
    }
}

TEST(VerkleinereDatei_Output, MeetsTheTargetAtTheLimitSize)
{
    test::TempDir dir;
    const ShrinkResult r =
        VerkleinereDatei(test::testdata("edge/eo_Landscape_1.jpg"), dir.file("klein.jpg"), fields("640", "40"));
    ASSERT_TRUE(r.reencoded);
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 426);
    const auto out = test::readBytes(dir.file("klein.jpg"));
    EXPECT_LT(out.size(), 40000u);
    EXPECT_EQ(out.size(), r.bytes);
    EXPECT_LT(r.quality, 100);  // quality 100 of this photo is far above 40 kB
}

TEST(VerkleinereDatei_Orientation, EveryOrientationComesOutUpright)
{
    test::TempDir dir;
    for (const std::string kind : {"Landscape", "Portrait"}) {
        auto shrink = [&](int n) {
            const std::string out = dir.file("klein_" + std::to_string(n) + ".jpg");
            VerkleinereDatei(test::testdata("edge/eo_" + kind + "_" + std::to_string(n) + ".jpg"), out,
                             fields("600", "100"));
            const auto bytes = test::readBytes(out);
            return decodeJpeg(bytes.data(), bytes.size()).picture;
        };
        const Picture reference = shrink(1);
        EXPECT_EQ(std::max(reference.width(), reference.height()), 600);
        for (int n = 0; n <= 8; ++n) {
            SCOPED_TRACE(kind + " " + std::to_string(n));
            const Picture p = shrink(n);
            ASSERT_EQ(p.width(), reference.width());
            ASSERT_EQ(p.height(), reference.height());
            EXPECT_LT(test::meanDifference(p, reference), 10.0);
        }
    }
}

TEST(VerkleinereDatei_Errors, TextsOfEveryFailure)
{
    test::TempDir dir;
    const std::string text = "Dies ist keine JPEG-Datei.\n";
    test::writeBytes(dir.file("text.jpg"), std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_EQ(::mkdir(dir.file("Urlaub.jpg").c_str(), 0755), 0);
    const std::string photo = test::testdata("edge/ljt_testorig.jpg");
    const std::string broken = test::testdata("edge/jd_missing-sos.jpg");
    const std::string ziel = dir.file("klein.jpg");

    EXPECT_EQ(messageOf<EInOutError>([&] { VerkleinereDatei(dir.file("fehlt.jpg"), ziel, fields("1024", "200")); }),
              "Datei nicht gefunden");
    // The source is opened before the target text is read.
    EXPECT_EQ(messageOf<EInOutError>([&] { VerkleinereDatei(dir.file("fehlt.jpg"), ziel, fields("x", "200 ")); }),
              "Datei nicht gefunden");
    EXPECT_EQ(messageOf<EInOutError>([&] { VerkleinereDatei(dir.file("Urlaub.jpg"), ziel, fields("1024", "200")); }),
              "Dateizugriff verweigert");
    EXPECT_EQ(messageOf<EJPEG>([&] { VerkleinereDatei(dir.file("text.jpg"), ziel, fields("1024", "0")); }),
              "JPEG-Fehler #53");
    EXPECT_EQ(messageOf<EConvertError>([&] { VerkleinereDatei(photo, ziel, fields("1024", "200 ")); }),
              "'200 ' ist kein gültiger Integerwert");
    EXPECT_EQ(messageOf<EConvertError>([&] { VerkleinereDatei(photo, ziel, fields("1024", "")); }),
              "'' ist kein gültiger Integerwert");
    // The limit is read after decoding: a broken file reports its JPEG error first.
    EXPECT_EQ(messageOf<EConvertError>([&] { VerkleinereDatei(photo, ziel, fields("1024px", "1")); }),
              "'1024px' ist kein gültiger Integerwert");
    EXPECT_EQ(
        messageOf<EJPEG>([&] { VerkleinereDatei(broken, ziel, fields("1024px", "0")); }).rfind("JPEG-Fehler #", 0), 0u);
    // The target is read once more before the search.
    int targetReads = 0;
    const FieldTexts secondReadBad{[] { return std::string("1024"); },
                                   [&] { return std::string(++targetReads == 1 ? "1" : "zwei"); }};
    EXPECT_EQ(messageOf<EConvertError>([&] { VerkleinereDatei(photo, ziel, secondReadBad); }),
              "'zwei' ist kein gültiger Integerwert");
    const std::string missingFolder = dir.file("Komprimiert/klein.jpg");
    EXPECT_EQ(messageOf<EFCreateError>([&] { VerkleinereDatei(photo, missingFolder, fields("1024", "1")); }),
              "Datei \"" + missingFolder +
                  "\" kann nicht erstellt werden. Das System kann den angegebenen Pfad nicht finden");
    EXPECT_FALSE(test::exists(ziel));  // none of the failures left an output
}

TEST(VerkleinereDatei_Copy, TextFileWithinTheTargetIsCopiedUnchanged)
{
    test::TempDir dir;
    const std::string text = "Dies ist keine JPEG-Datei.\n";
    test::writeBytes(dir.file("text.jpg"), std::vector<std::uint8_t>(text.begin(), text.end()));
    const ShrinkResult r = VerkleinereDatei(dir.file("text.jpg"), dir.file("klein_text.jpg"), fields("1024", "200"));
    EXPECT_FALSE(r.reencoded);
    EXPECT_FALSE(r.copyFailed);
    EXPECT_EQ(test::readBytes(dir.file("klein_text.jpg")), test::readBytes(dir.file("text.jpg")));
}

TEST(VerkleinereDatei_Copy, FailedCopyIsReportedNotThrown)
{
    test::TempDir dir;
    const std::string ziel = dir.file("Komprimiert/klein_a.jpg");
    ShrinkResult r;
    ASSERT_NO_THROW(r = VerkleinereDatei(test::testdata("edge/ljt_testorig.jpg"), ziel, fields("1024", "200")));
    EXPECT_TRUE(r.copyFailed);
    EXPECT_EQ(r.copyError,
              "Datei \"" + ziel + "\" kann nicht erstellt werden. Das System kann den angegebenen Pfad nicht finden");
    EXPECT_FALSE(test::exists(ziel));
}

TEST(VerkleinereDatei_Sources, PipeNamedJpgDoesNotHang)
{
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("rohr.jpg").c_str(), 0644), 0);
    const ShrinkResult r = VerkleinereDatei(dir.file("rohr.jpg"), dir.file("klein_rohr.jpg"), fields("1024", "200"));
    // A pipe without a writer reads as empty: an empty copy, at once.
    EXPECT_FALSE(r.reencoded);
    EXPECT_FALSE(r.copyFailed);
    EXPECT_TRUE(test::readBytes(dir.file("klein_rohr.jpg")).empty());
}

TEST(VerkleinereDatei_Sources, ReadOnlySourceIsShrunkAndNoSourceChanges)
{
    test::TempDir dir;
    std::filesystem::copy_file(test::testdata("edge/eo_Portrait_6.jpg"), dir.file("nur_lesen.jpg"));
    std::filesystem::copy_file(test::testdata("edge/ljt_testorig.jpg"), dir.file("klein_genug.jpg"));
    ASSERT_EQ(::chmod(dir.file("nur_lesen.jpg").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.file("klein_genug.jpg").c_str(), 0444), 0);
    const std::string before1 = test::sha256(dir.file("nur_lesen.jpg"));
    const std::string before2 = test::sha256(dir.file("klein_genug.jpg"));

    const ShrinkResult r =
        VerkleinereDatei(dir.file("nur_lesen.jpg"), dir.file("klein_nur_lesen.jpg"), fields("1024", "200"));
    EXPECT_TRUE(r.reencoded);
    EXPECT_EQ(r.width, 682);
    EXPECT_EQ(r.height, 1024);
    const ShrinkResult c =
        VerkleinereDatei(dir.file("klein_genug.jpg"), dir.file("klein_klein_genug.jpg"), fields("1024", "200"));
    EXPECT_FALSE(c.reencoded);
    EXPECT_FALSE(c.copyFailed);

    EXPECT_EQ(test::sha256(dir.file("nur_lesen.jpg")), before1);
    EXPECT_EQ(test::sha256(dir.file("klein_genug.jpg")), before2);
    EXPECT_EQ(test::sha256(dir.file("klein_klein_genug.jpg")), before2);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("nur_lesen.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(VerkleinereDatei_Target, ExistingFileAndLinkAreReplacedInBothBranches)
{
    test::TempDir dir;
    const std::string photo = test::testdata("edge/ljt_testorig.jpg");
    for (const char* target : {"200", "1"}) {  // copy, then re-encode
        SCOPED_TRACE(target);
        test::writeBytes(dir.file("alt"), std::vector<std::uint8_t>(100000, 9));
        test::writeBytes(dir.file("klein_datei.jpg"), std::vector<std::uint8_t>(100000, 9));
        std::filesystem::remove(dir.file("klein_link.jpg"));
        ASSERT_EQ(::symlink(dir.file("alt").c_str(), dir.file("klein_link.jpg").c_str()), 0);

        const ShrinkResult a = VerkleinereDatei(photo, dir.file("klein_datei.jpg"), fields("1024", target));
        const ShrinkResult b = VerkleinereDatei(photo, dir.file("klein_link.jpg"), fields("1024", target));
        EXPECT_EQ(test::readBytes(dir.file("klein_datei.jpg")).size(), a.bytes);
        EXPECT_EQ(test::readBytes(dir.file("klein_link.jpg")), test::readBytes(dir.file("klein_datei.jpg")));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.file("klein_link.jpg"))));
        EXPECT_EQ(test::readBytes(dir.file("alt")), std::vector<std::uint8_t>(100000, 9));
        EXPECT_EQ(a.reencoded, b.reencoded);
    }
}

TEST(VerkleinereDatei_Threads, SeveralFilesAtOnceGiveTheSameBytes)
{
    test::TempDir dir;
    const std::vector<std::string> files = {"edge/eo_Landscape_6.jpg", "edge/ljt_testimggray.jpg",
                                            "edge/pil_hopper.jpg", "edge/jd_ycck.jpg"};
    for (std::size_t i = 0; i < files.size(); ++i)
        VerkleinereDatei(test::testdata(files[i]), dir.file("seq" + std::to_string(i)), fields("300", "3"));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < files.size(); ++i)
        threads.emplace_back([&, i] {
            VerkleinereDatei(test::testdata(files[i]), dir.file("par" + std::to_string(i)), fields("300", "3"));
        });
    for (auto& t : threads)
        t.join();
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(test::readBytes(dir.file("seq" + std::to_string(i))),
                  test::readBytes(dir.file("par" + std::to_string(i))));
}

TEST(VerkleinereDatei_Testdata, EveryFileGivesAnOutputOrOneOfOurErrors)
{
    test::TempDir dir;
    int outputs = 0, errors = 0;
    for (const char* folder : {"edge", "photos"}) {
        for (const auto& entry : std::filesystem::directory_iterator(test::testdata(folder))) {
            const std::string path = entry.path().string();
            SCOPED_TRACE(path);
            const std::string ziel = dir.file("klein_" + entry.path().filename().string());
            const std::string before = test::sha256(path);
            try {
                // Target 0: every non-empty file is decoded and re-encoded.
                const ShrinkResult r = VerkleinereDatei(path, ziel, fields("256", "0"));
                const auto out = test::readBytes(ziel);
                EXPECT_EQ(out.size(), r.bytes);
                if (r.reencoded && !out.empty()) {
                    const DecodedJpeg d = decodeJpeg(out.data(), out.size());
                    EXPECT_EQ(d.picture.width(), r.width);
                    EXPECT_EQ(d.picture.height(), r.height);
                    EXPECT_LE(std::max(r.width, r.height), 256);
                    EXPECT_EQ(r.quality, 1);
                }
                ++outputs;
            } catch (const EJPEG& e) {
                EXPECT_FALSE(test::exists(ziel)) << e.what();
                ++errors;
            } catch (const EOutOfResources& e) {  // a frame too large for a bitmap
                EXPECT_FALSE(test::exists(ziel)) << e.what();
                ++errors;
            } catch (const Error& e) {
                ADD_FAILURE() << "unexpected error: " << e.what();
            }
            EXPECT_EQ(test::sha256(path), before);
        }
    }
    EXPECT_GT(outputs, 100);
    EXPECT_GT(errors, 5);
}

}  // namespace
}  // namespace fotoschlank
