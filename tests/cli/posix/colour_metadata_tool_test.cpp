// The built fotoschlank-batch on photos with colour profiles and with camera
// metadata. Colours are judged against lcms2's own rendering (jpgicc), the
// metadata of the outputs is read back with exiftool, the pixels with djpeg.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/batch_tool_fixture.h"
#include "tests/cli/exiftool_tags.h"
#include "tests/cli/tool_runner.h"
#include "tests/support/colour_oracle.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

// The groups (before ":") that hold at least one tag.
std::vector<std::string> groupsOf(const std::map<std::string, std::string>& tags)
{
    // Relies on the map being sorted: keys that share the text before the colon stand next to each
    // other, so comparing with the last group added is enough to avoid duplicates. A key without a
    // colon counts as a group of its own, since substr with npos takes the whole key.
    std::vector<std::string> groups;
    for (const auto& [key, value] : tags) {
        const std::string group = key.substr(0, key.find(':'));
        if (groups.empty() || groups.back() != group)
            groups.push_back(group);
    }
    return groups;
}

// A test puts photos into the temporary folder with copyIn, runs the built tool on that folder
// with run and looks at the result under output. googletest builds a fresh fixture for each test,
// so tests share no files; loops inside one test must clean up between passes themselves.
class ColourAndMetadataTool : public ::testing::Test {
protected:
    fs::path copyIn(const std::string& testdataFile, const std::string& name)
    {
        // Without an overwrite option copy_file throws if the target exists. Loops that reuse a
        // name therefore remove the source at the end of a pass.
        fs::copy_file(kData / testdataFile, folder.path() / name);
        return folder.path() / name;
    }

    // The report's fields of the one file of the folder.
    std::vector<std::string> run(std::vector<std::string> args)
    {
        args.push_back(folder.path().string());
        // The folder is appended behind the options, so callers pass options alone.
        const ToolRun r = runProgram(kTool, args);
        // An EXPECT, because an ASSERT needs a function returning void. After a failed run the
        // fields may be too few, which is why callers assert the size before they index.
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        // Takes the first line of the report and drops the rest, so the result is meaningful only
        // while the folder holds a single photo.
        return fields(r.out.substr(0, r.out.find('\n')));
    }

    fs::path output(const std::string& name) const { return folder.path() / "Komprimiert" / ("klein_" + name); }

    TempFolder folder;
};

// --- Colours ---------------------------------------------------------------

TEST_F(ColourAndMetadataTool, WideGamutPhotosLookLikeTheirSrgbRendering)
{
    const struct {
        const char* file;
        // Options handed on to jpgicc for the reference rendering: -t picks the rendering intent,
        // -b turns on black point compensation. The CMYK case is judged with another intent than
        // the RGB ones.
        std::vector<std::string> intent;
    } cases[] = {
        {"colour/prophoto.jpg", {"-t1", "-b"}},
        {"colour/adobe-rgb.jpg", {"-t1", "-b"}},
        {"colour/display-p3.jpg", {"-t1", "-b"}},
        {"colour/cmyk-press.jpg", {"-t0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path source = copyIn(c.file, "foto.jpg");
        const auto f = run({"--kb", "20", "--pixel", "200"});
        // Field 1 says what was done, field 4 gives the output's size as width x height, and a
        // sixth field appears only when there is something to warn about. Exactly five fields thus
        // mean a silent success.
        ASSERT_GE(f.size(), 5u);
        EXPECT_EQ(f[1], "neu kodiert");
        EXPECT_EQ(f.size(), 5u) << "no warning for a sound profile";
        const Closeness closeness = closenessOf(output("foto.jpg").string(), source.string(), c.intent);
        // Being near the right rendering is not enough; the output must also be clearly farther
        // from the unconverted pixels. If those reach 25 dB, the rendering has to score above 28
        // dB.
        EXPECT_GT(closeness.psnrToRendering, closeness.psnrToUnconverted + 3);
        EXPECT_LT(closeness.toRendering.mean, 1.5);
        // The same demand on the mean difference: at 1.2 to the rendering, the unconverted picture
        // must be more than 2.4 away. An output that ignored the profile would fail here.
        EXPECT_GT(closeness.toUnconverted.mean, 2 * closeness.toRendering.mean);
        // A plain JFIF file: no profile, no Exif.
        for (const auto& group : groupsOf(exiftoolTags(output("foto.jpg"))))
            EXPECT_TRUE(group == "JFIF" || group == "File" || group == "System" || group == "Composite" ||
                        group == "ExifTool")
                << group;
        // The next case uses the same file name, so both the old output and the old source have to
        // go first.
        fs::remove_all(folder.path() / "Komprimiert");
        fs::remove(source);
    }
}

TEST_F(ColourAndMetadataTool, AnSrgbProfileChangesNoByteOfTheOutput)
{
    // The same photo with colord's sRGB profile and without any profile.
    const fs::path withProfile = copyIn("colour/srgb-colord.jpg", "a.jpg");
    const fs::path without = copyIn("colour/srgb-colord.jpg", "b.jpg");
    // With -overwrite_original exiftool leaves no backup copy of b.jpg in the folder the tool is
    // about to read.
    const ToolRun strip =
        runProgram("/usr/bin/exiftool", {"-q", "-overwrite_original", "-ICC_Profile:all=", without.string()});
    ASSERT_EQ(strip.exitCode, 0) << strip.err;
    // Proves that a profile was really removed. Otherwise the comparison below would set two
    // identical inputs against each other and show nothing.
    ASSERT_LT(fs::file_size(without), fs::file_size(withProfile));
    // Calls the tool directly rather than through run, as the folder holds two photos.
    const ToolRun r = runProgram(kTool, {"--kb", "20", folder.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(sameBytes(readFile(output("a.jpg")), readFile(output("b.jpg"))));
}

TEST_F(ColourAndMetadataTool, ADamagedProfileCountsAsAWarningAndChangesNothing)
{
    auto bytes = readBytes((kData / "colour/prophoto.jpg").string());
    const std::string signature = "ICC_PROFILE";
    // The marker text is followed by a NUL, a chunk number and a chunk count, 11 + 1 + 1 + 1 = 14
    // bytes, before the profile itself starts. Its signature sits 36 bytes into the profile
    // header, so bytes 50 to 53 from the match are overwritten. The length stays the same, which
    // leaves the JPEG's segments intact.
    const auto at = std::search(bytes.begin(), bytes.end(), signature.begin(), signature.end());
    ASSERT_NE(at, bytes.end());
    std::fill(at + 14 + 36, at + 14 + 40, 'x');  // the profile's "acsp"
    writeBytes((folder.path() / "kaputt.jpg").string(), bytes);
    const auto f = run({"--kb", "20", "--pixel", "200"});
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[5], "Warnungen: 1");
    // As if there were no profile: the unconverted pixels.
    const Closeness c = closenessOf(output("kaputt.jpg").string(), (folder.path() / "kaputt.jpg").string(), {"-n"});
    EXPECT_GT(c.psnrToRendering, 35);
}

// --- Metadata --------------------------------------------------------------

bool anyGroupStartsWith(const std::map<std::string, std::string>& tags, const std::string& prefix)
{
    for (const auto& group : groupsOf(tags))
        if (group.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Nothing of where the photo was taken, no thumbnail, no maker note, no XMP
// or IPTC, no comment.
void expectNoLocation(const std::map<std::string, std::string>& tags)
{
    for (const char* group : {"GPS", "XMP", "IPTC", "IFD1", "Apple", "Leica", "MakerNotes", "Photoshop"})
        EXPECT_FALSE(anyGroupStartsWith(tags, group)) << group;
    // These two are checked by tag, since the File and Composite groups also hold harmless entries
    // that exiftool adds for any picture.
    EXPECT_EQ(tags.count("File:Comment"), 0u);
    EXPECT_EQ(tags.count("Composite:GPSPosition"), 0u);
}

TEST_F(ColourAndMetadataTool, DateKeepsWhenAndWithWhatAndTurnsThePixelsUpright)
{
    const fs::path source = copyIn("metadata/iphone-mm.jpg", "iphone.jpg");  // 64 kB, stored sideways
    // The target of 40 kB lies below the source's 64 kB, which forces a re-encode. Only then are
    // the pixels turned; a copy keeps them as stored.
    const auto f = run({"--kb", "40", "--metadaten", "datum"});
    ASSERT_EQ(f.size(), 5u) << f.back();
    EXPECT_EQ(f[1], "neu kodiert");
    EXPECT_EQ(f[4], "450x300");
    // A kB of the option is 1000 bytes, not 1024.
    EXPECT_LT(fs::file_size(output("iphone.jpg")), 40000u);

    const auto tags = exiftoolTags(output("iphone.jpg"));
    expectNoLocation(tags);
    const std::map<std::string, std::string> expected = {
        {"IFD0:Make", "Apple"},
        {"IFD0:Model", "iPhone 5"},
        {"IFD0:Artist", "Erika Mustermann"},
        {"IFD0:Copyright", "CC0 1.0"},
        {"ExifIFD:DateTimeOriginal", "2012:09:29 16:11:25"},
        {"ExifIFD:CreateDate", "2012:09:29 16:11:25"},
        {"ExifIFD:OffsetTimeOriginal", "-07:00"},
        {"ExifIFD:OffsetTimeDigitized", "-07:00"},
        {"ExifIFD:SubSecTimeOriginal", "417"},
        {"ExifIFD:SubSecTimeDigitized", "417"},
        {"ExifIFD:LensModel", "iPhone 5 back camera 4.13mm f/2.4"},
        {"ExifIFD:ExifImageWidth", "450"},
        {"ExifIFD:ExifImageHeight", "300"},
    };
    // Looks the tag up only if present, as at() would throw and end the test; a missing tag shows
    // up as "(fehlt)" in the failure message instead.
    for (const auto& [tag, value] : expected)
        EXPECT_EQ(tags.count(tag) ? tags.at(tag) : "(fehlt)", value) << tag;
    // The pixels are already upright, so a remaining 6 would make viewers turn them a second time.
    EXPECT_TRUE(!tags.count("IFD0:Orientation") || tags.at("IFD0:Orientation") == "1");
    // Only those: no exposure data, no description.
    for (const char* tag : {"ExifIFD:ExposureTime", "ExifIFD:FNumber", "IFD0:ImageDescription", "IFD0:Software"})
        EXPECT_EQ(tags.count(tag), 0u) << tag;

    // The pixels turned a quarter clockwise, as orientation 6 says.
    const Picture stored = djpegPicture(source.string());
    const Picture upright = djpegPicture(output("iphone.jpg").string());
    // Width and height must have swapped. The loops below index the stored picture with upright
    // coordinates and would run out of its rows otherwise.
    ASSERT_EQ(upright.width(), stored.height());
    ASSERT_EQ(upright.height(), stored.width());
    double clockwise = 0, anticlockwise = 0;
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = upright.row(y)[3 * x + c];
                // For a clockwise turn, pixel (x, y) comes from stored row height - 1 - x, column
                // y. With 300x450 stored, the upper left corner comes from row 449, column 0, the
                // lower left one. The anticlockwise sum takes row 0, column 299 for the same
                // corner.
                clockwise += std::abs(v - stored.row(stored.height() - 1 - x)[3 * y + c]);
                anticlockwise += std::abs(v - stored.row(x)[3 * (stored.width() - 1 - y) + c]);
            }
    // Re-encoding leaves some difference even for the right turn, so the two sums are compared
    // with each other instead of with a fixed limit.
    EXPECT_LT(clockwise, anticlockwise / 4);
}

TEST_F(ColourAndMetadataTool, WithoutLocationKeepsTheRestOfTheExif)
{
    for (const char* f : {"metadata/iphone-mm.jpg", "metadata/leica-ii.jpg"}) {
        SCOPED_TRACE(f);
        const fs::path source = copyIn(f, "foto.jpg");
        const auto line = run({"--kb", "40", "--metadaten", "ohne-gps"});
        ASSERT_EQ(line.size(), 5u) << line.back();
        EXPECT_EQ(line[1], "neu kodiert");
        EXPECT_LT(fs::file_size(output("foto.jpg")), 40000u);

        const auto before = exiftoolTags(source);
        const auto after = exiftoolTags(output("foto.jpg"));
        expectNoLocation(after);
        EXPECT_TRUE(!after.count("IFD0:Orientation") || after.at("IFD0:Orientation") == "1");
        // before.at() throws for an absent tag, so a fixture added to this loop must carry all of
        // these.
        for (const char* tag : {"IFD0:Make", "IFD0:Model", "ExifIFD:DateTimeOriginal", "ExifIFD:ExposureTime",
                                "ExifIFD:FNumber", "ExifIFD:ISO", "ExifIFD:FocalLength", "IFD0:Artist"})
            EXPECT_EQ(after.count(tag) ? after.at(tag) : "(fehlt)", before.at(tag)) << tag;
        // The Exif must state the size of the new picture, in the form the report uses, such as
        // 450x300, not that of the source.
        EXPECT_EQ(after.at("ExifIFD:ExifImageWidth") + "x" + after.at("ExifIFD:ExifImageHeight"), line[4]);
        fs::remove_all(folder.path() / "Komprimiert");
        fs::remove(source);
    }
}

TEST_F(ColourAndMetadataTool, CopiesKeepTheirPictureBytesAndLoseTheLocationAlike)
{
    for (const char* mode : {"datum", "ohne-gps"}) {
        SCOPED_TRACE(mode);
        const fs::path source = copyIn("metadata/iphone-mm.jpg", "foto.jpg");
        // Now the target is above the source's size, so the picture data is copied and only the
        // metadata rewritten.
        const auto line = run({"--kb", "100", "--metadaten", mode});
        ASSERT_EQ(line.size(), 5u) << line.back();
        EXPECT_EQ(line[1], "kopiert");
        // The stored size, unturned, in contrast to the 450x300 of a re-encode.
        EXPECT_EQ(line[4], "300x450");
        EXPECT_LT(fs::file_size(output("foto.jpg")), fs::file_size(source));
        const auto tags = exiftoolTags(output("foto.jpg"));
        expectNoLocation(tags);
        EXPECT_EQ(tags.at("IFD0:Orientation"), "6");  // the stored pixels still need turning
        EXPECT_EQ(tags.at("ExifIFD:DateTimeOriginal"), "2012:09:29 16:11:25");
        const Picture a = djpegPicture(source.string()), b = djpegPicture(output("foto.jpg").string());
        EXPECT_EQ(psnr(a, b), 99);  // the same entropy-coded data
        // A copy with rewritten metadata still carries the source's modification time.
        EXPECT_EQ(fs::last_write_time(output("foto.jpg")), fs::last_write_time(source));
        fs::remove_all(folder.path() / "Komprimiert");
        fs::remove(source);
    }
    // Without the option a copy stays byte for byte the source.
    const fs::path source = copyIn("metadata/iphone-mm.jpg", "foto.jpg");
    run({"--kb", "100"});
    EXPECT_TRUE(sameBytes(readFile(output("foto.jpg")), readFile(source)));
}

// Crafted files that hide a location where only an allow-list stops it:
// in the interoperability directory, behind unknown pointers and an entry of
// type IFD, in oversized DNL and Adobe segments, after the NUL of allowed
// texts, in an APP2 segment that claims to be a colour profile. Every hidden
// value contains "ORT-At".
TEST_F(ColourAndMetadataTool, HiddenLocationsNeverReachAnOutput)
{
    const std::string hidden = "ORT-At";
    // The hidden GPS directory's latitude 52/1 30/1 5898/100, in either byte order.
    const std::vector<std::string> latitude = {std::string("\0\0\0\x34\0\0\0\x01\0\0\0\x1e", 12),
                                               std::string("\x34\0\0\0\x01\0\0\0\x1e\0\0\0", 12)};
    // Five fixtures in two byte orders, two modes and two targets give 40 runs.
    for (const char* fixture :
         {"hidden-interop", "hidden-pointers", "hidden-segments", "hidden-after-nul", "hidden-icc"}) {
        for (const char* order : {"ii", "mm"}) {
            for (const char* mode : {"ohne-gps", "datum"}) {
                for (const char* kb : {"100", "3"}) {  // a copy, a re-encode
                    SCOPED_TRACE(std::string(fixture) + "-" + order + " " + mode + " --kb " + kb);
                    const fs::path source =
                        copyIn(std::string("metadata/") + fixture + "-" + order + ".jpg", "foto.jpg");
                    const auto line = run({"--kb", kb, "--metadaten", mode});
                    // The false profile is a damaged one to the decode: a warning.
                    const bool warned = std::string(fixture) == "hidden-icc" && std::string(kb) == "3";
                    // A copy reports no warning for the false profile, so six fields are expected
                    // only where the picture is re-encoded.
                    ASSERT_EQ(line.size(), warned ? 6u : 5u) << line.back();
                    EXPECT_EQ(line[1], std::string(kb) == "100" ? "kopiert" : "neu kodiert");

                    // The raw bytes are searched as well, because exiftool lists only what it
                    // recognises as a tag.
                    const std::string text = readFile(output("foto.jpg"));
                    EXPECT_EQ(text.find(hidden), std::string::npos);
                    // The patterns contain zero bytes and are therefore built with an explicit
                    // length of 12; a plain literal would end at its first NUL. They cover 52, 1
                    // and 30 as 32-bit numbers.
                    for (const std::string& l : latitude)
                        EXPECT_EQ(text.find(l), std::string::npos);

                    auto tags = exiftoolTags(output("foto.jpg"));
                    expectNoLocation(tags);
                    // An allow-list, stricter than expectNoLocation: a group nobody thought of
                    // fails too, for example ICC_Profile.
                    for (const auto& group : groupsOf(tags))
                        EXPECT_TRUE(group == "IFD0" || group == "ExifIFD" || group == "InteropIFD" || group == "JFIF" ||
                                    group == "Adobe" || group == "File" || group == "System" || group == "Composite" ||
                                    group == "ExifTool")
                            << group;
                    EXPECT_EQ(tags.count("ExifTool:Warning"), 0u) << tags["ExifTool:Warning"];
                    // What the mode keeps is still there.
                    EXPECT_EQ(tags["IFD0:Make"], "Fotoschlank-Testkamera");
                    EXPECT_EQ(tags["ExifIFD:DateTimeOriginal"], "2024:05:17 10:20:30");
                    if (std::string(fixture) == "hidden-after-nul") {
                        // What a viewer shows of the texts, no more.
                        EXPECT_EQ(tags["ExifIFD:SubSecTimeOriginal"], "12");
                        // The image ID is kept by "ohne-gps" but is not among the tags "datum"
                        // keeps.
                        EXPECT_EQ(tags.count("ExifIFD:ImageUniqueID"), std::string(mode) == "ohne-gps" ? 1u : 0u);
                    }
                    fs::remove_all(folder.path() / "Komprimiert");
                    fs::remove(source);
                }
            }
        }
    }
}

// The location of the camera fixtures is gone from the outputs' bytes too,
// the place named in a description included.
TEST_F(ColourAndMetadataTool, NoPlaceNameOfTheCameraFixturesSurvivesInTheBytes)
{
    for (const char* f : {"metadata/iphone-mm.jpg", "metadata/leica-ii.jpg"}) {
        // For the iPhone photo 100 leads to a copy and 40 to a re-encode, so both ways of writing
        // metadata are searched.
        for (const char* kb : {"100", "40"}) {
            SCOPED_TRACE(std::string(f) + " --kb " + kb);
            const fs::path source = copyIn(f, "foto.jpg");
            const auto line = run({"--kb", kb, "--metadaten", "ohne-gps"});
            ASSERT_EQ(line.size(), 5u) << line.back();
            const std::string text = readFile(output("foto.jpg"));
            for (const char* place : {"Seattle", "Pike", "Berlin", "47.627", "52.5163", "GPS"})
                EXPECT_EQ(text.find(place), std::string::npos) << place;
            // A date still in the bytes shows that the Exif survived; an output stripped of
            // everything would pass the search above trivially.
            EXPECT_TRUE(text.find("2012:09:29") != std::string::npos || text.find("2014:04:24") != std::string::npos);
            fs::remove_all(folder.path() / "Komprimiert");
            fs::remove(source);
        }
    }
}

TEST_F(ColourAndMetadataTool, MetadataWithoutRoomForThePictureIsLeftOutAndSaidSo)
{
    copyIn("metadata/iphone-mm.jpg", "foto.jpg");
    // The kept Exif alone is larger than the target of 1000 bytes.
    const auto line = run({"--kb", "1", "--pixel", "32", "--metadaten", "ohne-gps"});
    // Leaving out the metadata is a notice, not an error: run still expects exit code 0, and the
    // message takes the sixth field.
    ASSERT_EQ(line.size(), 6u);
    EXPECT_EQ(line[5], "Metadaten weggelassen (kein Platz)");
    EXPECT_LT(fs::file_size(output("foto.jpg")), 1000u);
    // No IFD0 group at all means the Exif was dropped as a whole, not trimmed to fit.
    EXPECT_FALSE(anyGroupStartsWith(exiftoolTags(output("foto.jpg")), "IFD0"));
}

}  // namespace
}  // namespace fotoschlank::test
