// The built fotoschlank-batch on phone photos (HEIC) beside JPEGs. libheif's
// own decode (heif-convert) is the judge of the pixels, lcms2 (jpgicc) of the
// colours, exiftool of the metadata.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/decode_budget.h"
#include "engine/downscale.h"
#include "engine/formats/heic_decode.h"
#include "engine/formats/heif_layout.h"
#include "engine/picture.h"
#include "tests/cli/batch_tool_fixture.h"
#include "tests/cli/exiftool_tags.h"
#include "tests/cli/tool_runner.h"
#include "tests/support/colour_oracle.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

const std::string kHeifConvert = "/usr/bin/heif-convert";
const std::string kExiftool = "/usr/bin/exiftool";

class HeicTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string& program : {kHeifConvert, kExiftool})
            ASSERT_TRUE(fs::exists(program)) << program
                                             << " fehlt (scripts/setup.sh libheif-examples "
                                                "libimage-exiftool-perl)";
    }

    fs::path copyIn(const std::string& testdataFile, const std::string& name)
    {
        fs::copy_file(kData / testdataFile, folder.path() / name);
        return folder.path() / name;
    }

    // The report, name -> its fields.
    std::map<std::string, std::vector<std::string>> run(std::vector<std::string> args, int exitCode = 0)
    {
        args.push_back(folder.path().string());
        const ToolRun r = runProgram(kTool, args);
        EXPECT_EQ(r.exitCode, exitCode) << r.out << r.err;
        std::map<std::string, std::vector<std::string>> report;
        for (const std::string& line : linesOf(r.out)) {
            const std::vector<std::string> f = fields(line);
            report[f.at(0)] = f;
        }
        return report;
    }

    fs::path output(const std::string& name) const { return folder.path() / "Komprimiert" / name; }

    // libheif's own decode of a fixture, as a JPEG of the highest quality.
    fs::path heifConvert(const std::string& testdataFile)
    {
        const fs::path jpeg = oracles.path() / (fs::path(testdataFile).stem().string() + ".jpg");
        const ToolRun r = runProgram(kHeifConvert, {"-q", "100", (kData / testdataFile).string(), jpeg.string()});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return jpeg;
    }

    TempFolder folder;
    TempFolder oracles;
};

TEST_F(HeicTool, APhoneFolderGivesOneUprightJpegEachAndTheJpegsStayAsBefore)
{
    const struct {
        const char* fixture;
        const char* name;
        int width;
        int height;
    } cases[] = {
        {"heic/grid-12mp.heic", "IMG_0001.HEIC", 1024, 768},
        {"heic/turned.heic", "IMG_0002.heic", 240, 320},
        {"heic/ten-bit.heic", "IMG_0003.HeIf", 320, 240},
        {"heic/small.heic", "IMG_0004.heic", 320, 240},  // 23 kB, far below the target: converted all the same
    };
    for (const auto& c : cases)
        copyIn(c.fixture, c.name);
    copyIn("colour/display-p3.jpg", "IMG_0001.JPG");
    copyIn("heic/small.heic", "alt.heic.bak");

    const auto report = run({});
    EXPECT_EQ(report.size(), 5u);
    EXPECT_EQ(report.count("alt.heic.bak"), 0u);
    EXPECT_FALSE(fs::exists(output("klein_alt.heic.bak")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(report.count(c.name), 1u);
        const std::vector<std::string>& f = report.at(c.name);
        ASSERT_EQ(f.size(), 5u) << f.back();
        EXPECT_EQ(f[1], "neu kodiert");
        EXPECT_EQ(f[4], std::to_string(c.width) + "x" + std::to_string(c.height));
        const fs::path out = output("klein_" + std::string(c.name) + ".jpg");
        ASSERT_TRUE(fs::exists(out));
        EXPECT_LT(fs::file_size(out), 200'000u);
        // Upright and complete: libheif's own decode, reduced alike.
        const Picture ours = djpegPicture(out.string());
        ASSERT_EQ(ours.width(), c.width);
        ASSERT_EQ(ours.height(), c.height);
        const Picture theirs = reducedLike(djpegPicture(heifConvert(c.fixture).string()), ours);
        EXPECT_GT(psnr(ours, theirs), 30);
    }
    // The JPEG beside them: a copy, byte for byte, as before.
    EXPECT_TRUE(sameBytes(readBytes(output("klein_IMG_0001.JPG").string()),
                          readBytes((kData / "colour/display-p3.jpg").string())));
}

TEST_F(HeicTool, JpegOutputsAreTheSameBytesWithHeicFilesBeside)
{
    copyIn("colour/prophoto.jpg", "a.jpg");
    run({"--kb", "20"});
    const std::vector<std::uint8_t> alone = readBytes(output("klein_a.jpg").string());
    fs::remove_all(folder.path() / "Komprimiert");
    copyIn("heic/small.heic", "a.heic");
    copyIn("heic/exif-gps.heic", "b.HEIC");
    const auto report = run({"--kb", "20"});
    EXPECT_EQ(report.size(), 3u);
    EXPECT_TRUE(sameBytes(readBytes(output("klein_a.jpg").string()), alone));
    EXPECT_TRUE(fs::exists(output("klein_a.heic.jpg")));
}

TEST_F(HeicTool, DisplayP3AsProfileOrNclxLooksLikeLcmsRendering)
{
    // heif-convert writes the ICC profile into its JPEG; the nclx file's
    // samples are Display P3, so its JPEG gets that profile for jpgicc.
    const fs::path iccOracle = heifConvert("heic/display-p3.heic");
    const fs::path nclxOracle = heifConvert("heic/nclx-p3.heic");
    const ToolRun tag =
        runProgram(kExiftool, {"-q", "-overwrite_original",
                               "-ICC_Profile<=" + (kData / "colour/display-p3.icc").string(), nclxOracle.string()});
    ASSERT_EQ(tag.exitCode, 0) << tag.err;
    const struct {
        const char* fixture;
        fs::path oracle;
    } cases[] = {{"heic/display-p3.heic", iccOracle}, {"heic/nclx-p3.heic", nclxOracle}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        copyIn(c.fixture, "foto.heic");
        const auto report = run({"--kb", "30", "--pixel", "200"});
        const std::vector<std::string>& f = report.at("foto.heic");
        ASSERT_EQ(f.size(), 5u) << f.back();
        const Closeness closeness =
            closenessOf(output("klein_foto.heic.jpg").string(), c.oracle.string(), {"-t1", "-b"});
        EXPECT_GT(closeness.psnrToRendering, closeness.psnrToUnconverted + 3);
        EXPECT_LT(closeness.toRendering.mean, 1.5);
        EXPECT_GT(closeness.toUnconverted.mean, 2 * closeness.toRendering.mean);
        // No profile in the output: its pixels are sRGB.
        EXPECT_EQ(exiftoolTags(output("klein_foto.heic.jpg")).count("ICC_Profile:ProfileDescription"), 0u);
        fs::remove_all(folder.path() / "Komprimiert");
        fs::remove(folder.path() / "foto.heic");
    }
}

TEST_F(HeicTool, TheExifGoesThroughTheMetadataModesWithoutItsOrientation)
{
    copyIn("heic/exif-gps.heic", "IMG_0005.HEIC");
    const fs::path out = output("klein_IMG_0005.HEIC.jpg");
    const struct {
        std::vector<std::string> args;
        bool date;
        bool camera;
    } cases[] = {
        {{}, false, false},
        {{"--metadaten", "datum"}, true, true},
        {{"--metadaten", "ohne-gps"}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "keine" : c.args[1]);
        const auto report = run(c.args);
        ASSERT_EQ(report.at("IMG_0005.HEIC").size(), 5u) << report.at("IMG_0005.HEIC").back();
        const auto tags = exiftoolTags(out);
        EXPECT_EQ(tags.count("ExifIFD:DateTimeOriginal") ? tags.at("ExifIFD:DateTimeOriginal") : "",
                  c.date ? "2023:07:14 10:31:02" : "");
        EXPECT_EQ(tags.count("IFD0:Make") ? tags.at("IFD0:Make") : "", c.camera ? "Fotoschlank" : "");
        for (const auto& [key, value] : tags)
            EXPECT_NE(key.rfind("GPS", 0), 0u) << key;
        EXPECT_TRUE(!tags.count("IFD0:Orientation") || tags.at("IFD0:Orientation") == "1");
        // The pixels as libheif shows them: not turned by the Exif's 6.
        EXPECT_EQ(report.at("IMG_0005.HEIC")[4], "320x240");
        fs::remove_all(folder.path() / "Komprimiert");
    }
}

TEST_F(HeicTool, DamagedOrFalseHeicFilesFailAloneAndLeaveNoOutput)
{
    copyIn("heic/truncated.heic", "a.heic");
    copyIn("heic/corrupt.heic", "b.heic");
    writeFile(folder.path() / "d.heif", "kein Bild");
    copyIn("heic/small.heic", "e.heic");
    const auto report = run({}, 1);
    for (const char* name : {"a.heic", "b.heic", "d.heif"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string>& f = report.at(name);
        ASSERT_EQ(f.size(), 3u);
        EXPECT_EQ(f[1], "Fehler");
        EXPECT_EQ(f[2].rfind("HEIC-Fehler #", 0), 0u) << f[2];
        EXPECT_FALSE(fs::exists(output("klein_" + std::string(name) + ".jpg")));
    }
    EXPECT_EQ(report.at("e.heic")[1], "neu kodiert");
    // Nothing else in the output folder: no temporaries.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path() / "Komprimiert"))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// The sanitizers' shadow memory counts into the peak of their builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPeakOfTheProgram = false;
#else
constexpr bool kPeakOfTheProgram = true;
#endif

// Pictures coded as 10000 x 10000 that declare 100 x 100: three at once
// are refused from their parameter sets before any pixel is decoded; two
// such tiles of a 200 x 100 grid, whose decode fits into the budget, stay
// within it. Reserved by the declared size they were decoded first, 770 MB
// each, 2.4 GB with four jobs.
TEST_F(HeicTool, PicturesCodedLargerThanDeclaredStayWithinTheBudget)
{
    for (const char* name : {"a.heic", "b.heic", "c.heic"})
        copyIn("heic/declared-small.heic", name);
    const ToolRun refused = runProgram(kTool, {"--jobs", "4", folder.path().string()});
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_EQ(refused.out, "a.heic\tFehler\tSystemressourcen erschöpft.\n"
                           "b.heic\tFehler\tSystemressourcen erschöpft.\n"
                           "c.heic\tFehler\tSystemressourcen erschöpft.\n");
    if (kPeakOfTheProgram) {
        EXPECT_LT(refused.peakMemoryKb, 100 * 1024) << "kB at the peak";
    }

    // A grid of two such tiles is refused before they are decoded.
    copyIn("heic/tiles-declared-small.heic", "d.heic");
    const ToolRun tiles = runProgram(kTool, {"--jobs", "4", folder.path().string()});
    EXPECT_NE(tiles.out.find("d.heic\tFehler\tHEIC-Fehler #2.0: Die Bildgröße stimmt nicht mit der angegebenen "
                             "überein\n"),
              std::string::npos)
        << tiles.out;
    if (kPeakOfTheProgram) {
        EXPECT_LT(tiles.peakMemoryKb, 100 * 1024) << "kB at the peak";
    }
}

// Phones' 48 MP photos (8064 x 6048, 192 tiles of 512 x 512) convert, alone
// within what the estimate reserved for one, two jobs at once within the
// budget (24 bytes a pixel refused every one).
TEST_F(HeicTool, FortyEightMegapixelGridsConvertWithinTheirEstimate)
{
    const auto shape = heifDecodeShape(readBytes((kData / "heic/grid-48mp.heic").string()));
    ASSERT_TRUE(shape);
    const std::int64_t estimate = heicDecodeCost(*shape);
    copyIn("heic/grid-48mp.heic", "a.heic");
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const ToolRun r = runProgram(kTool, {"--jobs", jobs, folder.path().string()});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        for (const std::string& line : linesOf(r.out)) {
            const std::vector<std::string> f = fields(line);
            ASSERT_EQ(f.size(), 5u) << line;
            EXPECT_EQ(f[1], "neu kodiert");
            EXPECT_EQ(f[4], "1024x768");
        }
        const std::int64_t peak = std::int64_t{r.peakMemoryKb} * 1024;
        // One file within its estimate, two within the budget.
        const std::int64_t allowed = std::string(jobs) == "1" ? estimate + (std::int64_t{16} << 20)
                                                              : kDefaultDecodeBudget + (std::int64_t{48} << 20);
        if (kPeakOfTheProgram) {
            EXPECT_LT(peak, allowed) << "bytes at the peak";
        }
        fs::remove_all(folder.path() / "Komprimiert");
        if (!fs::exists(folder.path() / "b.heic"))
            copyIn("heic/grid-48mp.heic", "b.heic");
    }
}

// A name admits a file, its bytes choose the decoder, the name gives the
// output's: a HEIC saved under a JPEG name (as browsers and messengers do)
// is converted as a HEIC into klein_ + name, a JPEG under a HEIC name goes
// the JPEG way; ".jpeg", ".jpe" and ".jfif" are JPEGs like ".jpg". Bytes
// of no photo fail as the name's format. libheif's and libjpeg's own
// decodes judge the outputs.
TEST_F(HeicTool, TheBytesChooseTheDecoderAndTheNameTheOutput)
{
    const std::string text(3000, 'x');  // above the smallest target: decoded, not copied
    enum class Content { Heic, Jpeg, Text };
    const struct {
        const char* name;
        Content content;
        const char* output;  // empty: none
    } cases[] = {
        {"gross.jpg", Content::Heic, "klein_gross.jpg"},
        {"klein.JPG", Content::Heic, "klein_klein.JPG"},
        {"a.heic", Content::Jpeg, "klein_a.heic.jpg"},
        {"b.jpeg", Content::Jpeg, "klein_b.jpeg"},
        {"c.JPE", Content::Jpeg, "klein_c.JPE"},
        {"d.jfif", Content::Jpeg, "klein_d.jfif"},
        {"e.Jpeg", Content::Heic, "klein_e.Jpeg"},
        {"t.jpg", Content::Text, ""},
        {"t.jpeg", Content::Text, ""},
        {"t.JPE", Content::Text, ""},
        {"t.jfif", Content::Text, ""},
        {"t.heic", Content::Text, ""},
    };
    const std::string heic = "heic/grid-12mp.heic";
    const std::string jpeg = "colour/display-p3.jpg";
    for (const auto& c : cases) {
        if (c.content == Content::Text)
            writeFile(folder.path() / c.name, text);
        else
            copyIn(c.content == Content::Heic ? heic : jpeg, c.name);
    }
    // The same JPEG under its own name, for the bytes its output must have.
    copyIn(jpeg, "ref.jpg");
    const Picture heicOracle = djpegPicture(heifConvert(heic).string());

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--kb", "1"}, std::vector<std::string>{"--kb", "100000"},
          std::vector<std::string>{"--kb", "100000", "--metadaten", "datum"}}) {
        const std::string runName = args.size() > 2 ? "copies with metadata" : "--kb " + args[1];
        SCOPED_TRACE(runName);
        const bool copies = args[1] != "1";
        const auto report = run(args, 1);
        const std::vector<std::uint8_t> reference = readBytes(output("klein_ref.jpg").string());
        EXPECT_EQ(report.at("ref.jpg")[1], copies ? "kopiert" : "neu kodiert");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_EQ(report.count(c.name), 1u);
            const std::vector<std::string>& f = report.at(c.name);
            if (c.content == Content::Text) {
                if (std::string(c.name).ends_with(".heic")) {
                    ASSERT_EQ(f.size(), 3u);
                    EXPECT_EQ(f[1], "Fehler");
                    EXPECT_EQ(f[2].rfind("HEIC-Fehler #", 0), 0u) << f[2];
                    continue;
                }
                // The JPEG way, whatever the JPEG name: as t.jpg fares.
                const std::vector<std::string>& asJpg = report.at("t.jpg");
                EXPECT_EQ(std::vector<std::string>(f.begin() + 1, f.end()),
                          std::vector<std::string>(asJpg.begin() + 1, asJpg.end()));
                if (!copies) {
                    EXPECT_EQ(f[2].rfind("JPEG-Fehler #53", 0), 0u) << f[2];
                } else if (args.size() == 2) {
                    // Within the target a JPEG name is copied unseen, as ever.
                    EXPECT_EQ(f[1], "kopiert");
                    EXPECT_EQ(readFile(output("klein_" + std::string(c.name))), text);
                } else {
                    EXPECT_EQ(f[1], "Fehler");  // its metadata cannot be replaced
                }
                continue;
            }
            ASSERT_GE(f.size(), 5u) << f.back();  // a sixth: above the target at --kb 1
            const fs::path out = output(c.output);
            ASSERT_TRUE(fs::exists(out));
            if (c.content == Content::Jpeg) {
                // The JPEG way: the same bytes as under a .jpg name.
                EXPECT_EQ(f[1], copies ? "kopiert" : "neu kodiert");
                EXPECT_TRUE(sameBytes(readBytes(out.string()), reference));
            } else {
                // Always converted, whatever the target, into a JPEG that
                // shows libheif's picture.
                EXPECT_EQ(f[1], "neu kodiert");
                EXPECT_EQ(f[4], "1024x768");
                const Picture ours = djpegPicture(out.string());
                ASSERT_EQ(ours.width(), 1024);
                if (copies) {  // at 1 kB, quality 1 shows too little
                    EXPECT_GT(psnr(ours, reducedLike(heicOracle, ours)), 30);
                }
            }
        }
        // Nothing for the text files that failed, nothing left over.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path() / "Komprimiert"))
            ++entries;
        EXPECT_EQ(entries, args.size() == 2 && copies ? 12u : 8u);
        fs::remove_all(folder.path() / "Komprimiert");
    }
}

// Two files of a folder whose outputs would be one file: the first in the
// listing's order keeps it, the second fails naming the first, in the
// chosen folder and in a subfolder alike.
TEST_F(HeicTool, TwoSourcesOfOneOutputNameNeverReplaceEachOther)
{
    for (const std::string& under : {std::string(), std::string("Tag 1/")}) {
        SCOPED_TRACE(under.empty() ? "folder" : "subfolder");
        if (!under.empty())
            fs::create_directory(folder.path() / "Tag 1");
        copyIn("heic/small.heic", under + "IMG_0001.HEIC");
        copyIn("colour/display-p3.jpg", under + "IMG_0001.HEIC.jpg");
        std::vector<std::string> args = {"--kb", "100000"};
        if (!under.empty())
            args.insert(args.begin(), "--unterordner");
        const auto report = run(args, 1);
        const std::vector<std::string>& first = report.at(under + "IMG_0001.HEIC");
        const std::vector<std::string>& second = report.at(under + "IMG_0001.HEIC.jpg");
        EXPECT_EQ(first[1], "neu kodiert");
        ASSERT_EQ(second.size(), 3u);
        EXPECT_EQ(second[1], "Fehler");
        EXPECT_EQ(second[2], "Die Ausgabedatei klein_IMG_0001.HEIC.jpg gehört schon zu IMG_0001.HEIC");
        // The first one's conversion, not the second one's copy.
        const Picture out = djpegPicture(output(under + "klein_IMG_0001.HEIC.jpg").string());
        EXPECT_EQ(out.width(), 320);
        fs::remove_all(folder.path() / "Komprimiert");
        fs::remove(folder.path() / (under + "IMG_0001.HEIC"));
        fs::remove(folder.path() / (under + "IMG_0001.HEIC.jpg"));
    }
}

TEST_F(HeicTool, HelpAndManualPageSayHowHeicFilesAreNamed)
{
    const ToolRun help = runProgram(kTool, {"--help"});
    EXPECT_NE(help.out.find("klein_IMG_0001.HEIC.jpg"), std::string::npos) << help.out;
    EXPECT_NE(readFile(kManualPage).find("klein_IMG_0001.HEIC.jpg"), std::string::npos);
}

}  // namespace
}  // namespace fotoschlank::test
