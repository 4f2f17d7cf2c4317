// Runs the built fotoschlank-batch on folders of real photos and checks what it
// prints, what it writes and what it leaves alone. Picture sizes of the outputs
// are read back with djpeg, independently of the engine.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/batch_tool_fixture.h"
#include "tests/cli/tool_runner.h"
#include "tests/support/same_bytes.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

// The name must still be free in the folder: copy_file without options throws when its target
// exists. Folders on the way to the name have to be made beforehand.
void copyIn(const fs::path& folder, const std::string& testdataFile, const std::string& name)
{
    fs::copy_file(kData / testdataFile, folder / name);
}

// getline drops the newline and yields nothing after the last one, so the size of the result is
// the number of lines printed. An empty text gives an empty list, while a blank line in the middle
// stays as an empty string.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Every regular file below `folder` with its bytes, keyed by relative path.
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // Folders leave no entry of their own, so an empty one such as "Urlaub.jpg" is missing from
    // the map; only files and their bytes are compared.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
    }
    return files;
}

// "WxH" of a JPEG as djpeg decodes it.
std::string djpegSize(const fs::path& jpeg)
{
    const TempFolder scratch;
    const auto ppm = scratch.path() / "p.pnm";
    // The picture goes to a file, not to the captured output, so its header can be read back
    // separately from the program's messages.
    const auto run = runProgram(kDjpeg, {"-pnm", "-outfile", ppm.string(), jpeg.string()});
    // A failed decode comes back as text. The caller's comparison with a size then fails and shows
    // djpeg's own words.
    if (run.exitCode != 0)
        return "djpeg failed: " + run.err;
    // A PNM file starts with its format mark, the width and the height, separated by white space,
    // so three extractions are enough and the pixels are never parsed: "P6 227 149 255" gives
    // "227x149". An unreadable header ends as a size with a zero in it.
    std::istringstream header(readFile(ppm));
    std::string magic;
    int width = 0;
    int height = 0;
    header >> magic >> width >> height;
    return std::to_string(width) + "x" + std::to_string(height);
}

// A folder as a user has it: photos above the size target, a small file within
// it, hidden and non-JPEG names, a broken ".jpg" and a folder named like a JPEG.
class BatchTool : public ::testing::Test {
protected:
    // Runs before each TEST_F, so a test may delete or add files without disturbing the others.
    void SetUp() override
    {
        const auto& f = folder.path();
        copyIn(f, "photos/immich_craft-beer.jpg", "b10.jpg");  // 1.7 MB, 6000x4000
        copyIn(f, "edge/eo_Landscape_1.jpg", "B2.JPG");        // 347 kB, 1800x1200
        copyIn(f, "edge/ljt_testorig.jpg", "a1.jpg");          // 5770 bytes: copied
        copyIn(f, "edge/ljt_testorig.jpg", ".versteckt.jpg");  // hidden: skipped
        hide(f / ".versteckt.jpg");
        copyIn(f, "edge/ljt_testorig.jpg", "c.jpeg.bak");  // no ".jpg", not ending in ".jpeg": skipped
        writeFile(f / "notizen.txt", "keine JPEG-Datei\n");
        // 300000 bytes are more than the default target of 200 kB, which forces the tool to decode
        // the file and fail. At 200 kB or less it would be copied without a look inside, as
        // "zettel.jpg" is in a later test.
        writeFile(f / "0kaputt.jpg", std::string(300000, 'x'));  // above target, no JPEG
        fs::create_directory(f / "Urlaub.jpg");
        // Has to come last: a file added after this would look like one the tool had left beside
        // the sources.
        sourcesBefore = snapshot(f);
    }

    // Puts the fixture's folder behind the given options. The list must therefore hold options
    // with their values only; a trailing option without a value would take the folder as its
    // value.
    ToolRun run(std::vector<std::string> args)
    {
        args.push_back(folder.path().string());
        return runProgram(kTool, args);
    }

    // Where the tool puts the result for a source name. The name keeps its case and ending:
    // "B2.JPG" becomes "Komprimiert/klein_B2.JPG".
    fs::path output(const std::string& name) const { return folder.path() / "Komprimiert" / ("klein_" + name); }

    TempFolder folder;
    // The state before any run, compared afterwards to prove that the sources kept their names and
    // bytes.
    std::map<std::string, std::string> sourcesBefore;
};

TEST_F(BatchTool, ShrinksEveryJpegInListOrderAndGoesOnAfterFailures)
{
    // Two of the five entries cannot succeed, so the exit code is 1 although three outputs are
    // written.
    const auto result = run({"--jobs", "1"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // No progress when stderr is no terminal: only the closing line.
    EXPECT_EQ(result.err, "fotoschlank-batch: 5 Dateien: 2 neu kodiert (0 über der Zielgröße), 1 kopiert, 2 Fehler" +
                              outputsTotalOf(result.out) + "\n");

    // One line per entry, tab-separated. Natural order compares the digits as numbers, so "B2.JPG"
    // comes before "b10.jpg"; a comparison byte by byte would also put "B2.JPG" before "a1.jpg".
    const auto out = lines(result.out);
    ASSERT_EQ(out.size(), 5u) << result.out;
    // Folders first, then files in natural, case-insensitive order.
    EXPECT_EQ(out[0], "Urlaub.jpg\tFehler\tDateizugriff verweigert");
    EXPECT_EQ(out[1], "0kaputt.jpg\tFehler\tJPEG-Fehler #53");
    // A success has five fields: name, state, quality, bytes and picture size. A copy was not
    // encoded, so its quality is "-".
    EXPECT_EQ(out[2], "a1.jpg\tkopiert\t-\t5770\t" + djpegSize(folder.path() / "a1.jpg"));

    // The two photos above 200 kB, with their places in the report. Quality and size depend on the
    // encoder, so they are checked against a range and against the file on disk, not against fixed
    // numbers.
    for (const auto& [index, name] : {std::pair{3, "B2.JPG"}, std::pair{4, "b10.jpg"}}) {
        const auto f = fields(out[static_cast<std::size_t>(index)]);
        ASSERT_EQ(f.size(), 5u) << out[static_cast<std::size_t>(index)];
        EXPECT_EQ(f[0], name);
        EXPECT_EQ(f[1], "neu kodiert");
        const int quality = std::stoi(f[2]);
        EXPECT_GE(quality, 1);
        EXPECT_LE(quality, 100);
        ASSERT_TRUE(fs::exists(output(name))) << name;
        EXPECT_EQ(f[3], std::to_string(fs::file_size(output(name))));
        // A kilobyte counts 1000 bytes here: the default of 200 means 200000 bytes, not 204800.
        EXPECT_LT(fs::file_size(output(name)), 200000u);
        EXPECT_EQ(f[4], djpegSize(output(name))) << name;
    }
    EXPECT_TRUE(sameBytes(readFile(output("a1.jpg")), readFile(folder.path() / "a1.jpg")));

    // Exactly the outputs of the files that succeeded, nothing for the rest.
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(folder.path() / "Komprimiert"))
        written.push_back(entry.path().filename().string());
    // directory_iterator promises no order. After the sort the capital "B" stands before the small
    // "a", which is why "klein_B2.JPG" leads the expected list.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"klein_B2.JPG", "klein_a1.jpg", "klein_b10.jpg"}));

    auto after = snapshot(folder.path());
    // Joining with an empty path adds the separator, giving "Komprimiert/". Without it a stray
    // file such as "Komprimiert2" beside the sources would be dropped from the comparison too.
    const std::string outputs = (fs::path("Komprimiert") / "").string();
    // rfind with position 0 can match only at the start, so this asks whether the key begins with
    // the output folder.
    std::erase_if(after, [&](const auto& file) { return file.first.rfind(outputs, 0) == 0; });
    // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing the bytes of whole photos.
    EXPECT_TRUE(after == sourcesBefore) << "a source was changed, or a file appeared beside them";
}

TEST_F(BatchTool, ExitsWithZeroWhenEveryFileSucceeds)
{
    // Without the two entries that must fail, a1.jpg, B2.JPG, b10.jpg and zettel.jpg are left, in
    // this order.
    fs::remove(folder.path() / "0kaputt.jpg");
    fs::remove(folder.path() / "Urlaub.jpg");
    writeFile(folder.path() / "zettel.jpg", "kein Bild");  // within the target: copied unread
    // The size in bytes alone decides on copying: B2.JPG has 347 kB, less than 400, and is copied
    // although its 1800 pixels are far above the limit of 100. Only b10.jpg with 1.7 MB is encoded
    // and scaled.
    const auto result = run({"--kb", "400", "--pixel", "100"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    const auto out = lines(result.out);
    ASSERT_EQ(out.size(), 4u) << result.out;
    EXPECT_EQ(fields(out[0])[1], "kopiert");
    EXPECT_EQ(fields(out[1])[1], "kopiert") << "347 kB is within a target of 400 kB";
    EXPECT_EQ(fields(out[2])[1], "neu kodiert");
    // The longer side becomes 100 and the shorter 4000 * 100 / 6000 = 66.7, which is cut to 66,
    // not rounded to 67.
    EXPECT_EQ(fields(out[2])[4], "100x66") << "6000x4000 scaled to a pixel limit of 100";
    EXPECT_TRUE(sameBytes(readFile(output("B2.JPG")), readFile(folder.path() / "B2.JPG")));
    // "kein Bild" has 9 bytes. No picture size can be read from it, so that field is "-" as well,
    // and this is no failure.
    EXPECT_EQ(out[3], "zettel.jpg\tkopiert\t-\t9\t-");
    EXPECT_EQ(readFile(output("zettel.jpg")), "kein Bild");
}

TEST_F(BatchTool, SameOutputWhateverTheNumberOfJobs)
{
    // The same three photos are shrunk twice: alone with one job, and among the fixture's files
    // with four, where neighbours and timing differ.
    const TempFolder other;
    copyIn(other.path(), "edge/eo_Portrait_6.jpg", "hochkant.jpg");
    copyIn(other.path(), "photos/immich_craft-beer.jpg", "bier.jpg");
    copyIn(other.path(), "edge/ljt_testorig.jpg", "klein.jpg");
    // Must happen before the first run; after it the loop would also meet the folder
    // "Komprimiert", which copy_file cannot copy as a file.
    for (const auto& entry : fs::directory_iterator(other.path()))
        fs::copy_file(entry.path(), folder.path() / entry.path().filename());

    const auto one = runProgram(kTool, {"--jobs", "1", other.path().string()});
    const auto four = run({"--jobs", "4"});
    ASSERT_EQ(one.exitCode, 0) << one.out << one.err;
    ASSERT_EQ(four.exitCode, 1) << "the broken files of the fixture fail";

    // The lines of the shared names appear in the same order with the same values.
    std::vector<std::string> fourShared;
    // Keeps the lines whose source also lies in the smaller folder, without sorting them, so the
    // comparison below covers their order as well as quality, bytes and picture size.
    for (const auto& line : lines(four.out)) {
        if (fs::exists(other.path() / fields(line)[0]))
            fourShared.push_back(line);
    }
    EXPECT_EQ(lines(one.out), fourShared);
    // Equal lines could still hide different pictures, so the outputs are compared byte by byte
    // too.
    for (const auto& entry : fs::directory_iterator(other.path() / "Komprimiert")) {
        const auto name = entry.path().filename();
        EXPECT_TRUE(sameBytes(readFile(entry.path()), readFile(folder.path() / "Komprimiert" / name))) << name;
    }
}

TEST_F(BatchTool, AFailedCopyCountsAsAFailureAndTheRunGoesOn)
{
    // With the two broken entries gone, the exit code 1 can come only from the copy that is
    // blocked below.
    fs::remove(folder.path() / "0kaputt.jpg");
    fs::remove(folder.path() / "Urlaub.jpg");
    // A folder with content where the copy should go cannot be replaced.
    fs::create_directories(output("a1.jpg") / "belegt");
    // The size target stays at 200 kB: a1.jpg with 5770 bytes has to be copied and so meets the
    // blocked place, while the two larger photos are encoded.
    const auto result = run({"--pixel", "100"});
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    const auto out = lines(result.out);
    ASSERT_EQ(out.size(), 3u) << result.out;
    const auto failed = fields(out[0]);
    // A failure has three fields, name, "Fehler" and the reason, where a success has at least
    // five.
    ASSERT_EQ(failed.size(), 3u) << out[0];
    EXPECT_EQ(failed[0], "a1.jpg");
    EXPECT_EQ(failed[1], "Fehler");
    EXPECT_FALSE(failed[2].empty());
    EXPECT_EQ(fields(out[1])[1], "neu kodiert");
    EXPECT_EQ(fields(out[2])[1], "neu kodiert");
    // The folder in the way and its content must survive the failed copy.
    EXPECT_TRUE(fs::is_directory(output("a1.jpg") / "belegt"));
}

TEST_F(BatchTool, AReencodedOutputThatCannotBePutInPlaceFailsItsOwnLine)
{
    // Its output is put in place while the next file is already worked on:
    // the failure still belongs to its own line, and the run goes on.
    fs::remove(folder.path() / "0kaputt.jpg");
    fs::remove(folder.path() / "Urlaub.jpg");
    // "belegt" inside makes the folder at the output's place non-empty, so no file can take its
    // place.
    fs::create_directories(output("B2.JPG") / "belegt");
    // Both passes use the same folder. The second finds the outputs of the first already there and
    // must replace them without an error, while B2.JPG stays blocked.
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        const auto result = run({"--pixel", "100", "--jobs", jobs});
        EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
        const auto out = lines(result.out);
        ASSERT_EQ(out.size(), 3u) << result.out;
        EXPECT_EQ(fields(out[0])[1], "kopiert");
        // The report escapes the path's backslashes on Windows.
        const auto failed = fields(out[1]);
        ASSERT_EQ(failed.size(), 3u) << out[1];
        EXPECT_EQ(failed[0], "B2.JPG");
        EXPECT_EQ(failed[1], "Fehler");
        // The message holds the full path, which differs from run to run, so only its beginning
        // and the part from the file name on are compared.
        EXPECT_EQ(failed[2].rfind("Datei \"", 0), 0u) << failed[2];
        EXPECT_NE(failed[2].find("klein_B2.JPG\" kann nicht erstellt werden. Zugriff verweigert"), std::string::npos)
            << failed[2];
        EXPECT_EQ(fields(out[2])[1], "neu kodiert");
        EXPECT_TRUE(fs::is_directory(output("B2.JPG") / "belegt"));
        EXPECT_TRUE(fs::exists(output("b10.jpg")));
        // The size reported for the photo after the failed one must still be that of its own file,
        // so the failure has not shifted any values between lines.
        EXPECT_EQ(fs::file_size(output("b10.jpg")), std::stoull(fields(out[2])[3]));
    }
}

TEST_F(BatchTool, ALineSaysWhenTheDecoderWarned)
{
    TempFolder other;
    copyIn(other.path(), "edge/pil_truncated_jpeg.jpg", "abgeschnitten.jpg");
    copyIn(other.path(), "edge/ljt_testorig.jpg", "heil.jpg");
    // A target of 1 kB lies below even the 5770 bytes of heil.jpg, so neither file can simply be
    // copied. Missed targets and decoder warnings both leave the exit code at 0.
    const auto result = runProgram(kTool, {"--kb", "1", other.path().string()});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    const auto out = lines(result.out);
    ASSERT_EQ(out.size(), 2u) << result.out;
    // Neither gets below a target of 1000 bytes: both are marked, the warnings follow.
    const auto warned = fields(out[0]);
    // The sixth field exists only when there is something to remark; an ordinary success ends
    // after the picture size.
    ASSERT_EQ(warned.size(), 6u) << out[0];
    EXPECT_EQ(warned[1], "neu kodiert");
    const std::string marked = "über der Zielgröße; Warnungen: ";
    EXPECT_EQ(warned[5].rfind(marked, 0), 0u) << warned[5];
    // size(), rfind and substr all count bytes, so the umlauts in the mark do no harm: what is
    // left starts with the number of warnings.
    EXPECT_GT(std::stoi(warned[5].substr(marked.size())), 0);
    // Bytes and picture size are taken from the line itself and so always match. Tested are the
    // name, the state, the quality 1, the mark without warnings and the number of fields.
    EXPECT_EQ(fields(out[1]), (std::vector<std::string>{"heil.jpg", "neu kodiert", "1", fields(out[1])[3],
                                                        fields(out[1])[4], "über der Zielgröße"}));
}

TEST_F(BatchTool, ALineAndTheClosingCountSayWhenTheTargetWasMissed)
{
    TempFolder other;
    copyIn(other.path(), "edge/eo_Landscape_1.jpg", "gross.jpg");  // 1800 x 1200: above 10 kB even at quality 1
    copyIn(other.path(), "edge/ljt_testorig.jpg", "klein.jpg");    // 5770 bytes: copied
    // A limit of 5000 leaves 1800x1200 unscaled, so quality is all that can be lowered. It ends at
    // 1, still above 10000 bytes, and the file is written nevertheless.
    const auto result = runProgram(kTool, {"--kb", "10", "--pixel", "5000", other.path().string()});
    EXPECT_EQ(result.exitCode, 0) << "a missed target is written, no failure: " << result.out << result.err;
    const auto out = lines(result.out);
    ASSERT_EQ(out.size(), 2u) << result.out;
    const auto missed = fields(out[0]);
    ASSERT_EQ(missed.size(), 6u) << out[0];
    EXPECT_EQ(missed[0], "gross.jpg");
    EXPECT_EQ(missed[1], "neu kodiert");
    EXPECT_EQ(missed[2], "1");
    EXPECT_GT(std::stoul(missed[3]), 10000u);
    EXPECT_EQ(missed[4], "1800x1200");
    EXPECT_EQ(missed[5], "über der Zielgröße");
    EXPECT_EQ(fs::file_size(other.path() / "Komprimiert" / "klein_gross.jpg"), std::stoul(missed[3]));
    EXPECT_EQ(fields(out[1]).size(), 5u) << out[1];
    // The missed file counts among the encoded ones and again in the brackets; it is not a
    // failure.
    EXPECT_EQ(result.err, "fotoschlank-batch: 2 Dateien: 1 neu kodiert (1 über der Zielgröße), 1 kopiert, 0 Fehler" +
                              outputsTotalOf(result.out) + "\n");
}

TEST(BatchToolUsage, HelpAndManualPageDocumentTheMark)
{
    // The report, the help and the manual page use the same words for the mark, so a new wording
    // has to reach all three. The page is searched as raw bytes and must hold the umlauts
    // themselves, not roff escapes.
    const auto help = runProgram(kTool, {"--help"});
    EXPECT_NE(help.out.find("über der Zielgröße"), std::string::npos) << help.out;
    EXPECT_NE(readFile(kManualPage).find("über der Zielgröße"), std::string::npos);
}

TEST_F(BatchTool, FileNamedKomprimiertBlocksTheRun)
{
    // A plain file stands where the output folder belongs. The run ends before the first entry,
    // with neither a report line nor a closing count, and the file keeps its content.
    writeFile(folder.path() / "Komprimiert", "im Weg");
    const auto result = run({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // The window's message, and the system's reason after it.
    EXPECT_EQ(result.err, "fotoschlank-batch: " + kNoFolder + " Die Datei ist bereits vorhanden\n");
    EXPECT_EQ(readFile(folder.path() / "Komprimiert"), "im Weg");
}

TEST_F(BatchTool, RelativeFolderIsTakenFromTheWorkingFolder)
{
    fs::remove(folder.path() / "0kaputt.jpg");
    fs::remove(folder.path() / "Urlaub.jpg");
    fs::remove(folder.path() / "b10.jpg");
    fs::remove(folder.path() / "B2.JPG");
    // Only the last part of the path is passed, and the tool is started in the parent folder. A
    // name resolved against anything else would not find the photos.
    const auto result = runProgram(kTool, {folder.path().filename().string()}, folder.path().parent_path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // a1.jpg is the only photo left, so the whole output can be compared; the hidden file and the
    // names that are no JPEG get no line.
    EXPECT_EQ(result.out, "a1.jpg\tkopiert\t-\t5770\t227x149\n");
    EXPECT_TRUE(fs::exists(output("a1.jpg")));
}

TEST(BatchToolUsage, MissingFolderCreatesNothing)
{
    const TempFolder parent;
    const auto missing = parent.path() / "gibtsnicht";
    const auto result = runProgram(kTool, {missing.string()});
    // A folder that cannot be read gives 1; the code 2 is kept for command lines that cannot be
    // understood.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "fotoschlank-batch: Der Ordner \"" + missing.string() +
                              "\" kann nicht gelesen werden. Das System kann den angegebenen Pfad nicht finden\n");
    // The output folder lies inside the source folder, so making it together with its parents
    // would also create the mistyped folder.
    EXPECT_FALSE(fs::exists(missing));
}

// Nothing to shrink, nothing made: no "Komprimiert" is left behind, alone or
// over a tree; the closing line still counts.
TEST(BatchToolUsage, AFolderWithoutPhotosGetsNoOutputFolder)
{
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> files;
    };
    // A photo counts only at the top unless "--unterordner" is given, and even then the contents
    // of a "Komprimiert" folder are not taken as sources.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"no photo names", {}, {"notizen.txt", "c.jpeg.bak"}},
        {"photos only below, without the option", {}, {"Tag 1/a.jpg"}},
        {"a tree without photos", {"--unterordner"}, {"notizen.txt", "Tag 1/c.jpeg.bak", "Tag 1/Abend/x.txt"}},
        {"photos only in an earlier output", {"--unterordner"}, {"Tag 1/Komprimiert/klein_a.jpg"}},
    };
    for (const Case& c : cases) {
        const TempFolder folder;
        for (const std::string& file : c.files) {
            fs::create_directories((folder.path() / file).parent_path());
            // Every file gets the bytes of a real JPEG, "notizen.txt" included, so it is the name
            // and the place that rule it out, not the content.
            copyIn(folder.path(), "edge/ljt_testorig.jpg", file);
        }
        std::vector<std::string> args = c.options;
        args.push_back(folder.path().string());
        const auto result = runProgram(kTool, args);
        EXPECT_EQ(result.exitCode, 0) << c.what << result.err;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err,
                  "fotoschlank-batch: 0 Dateien: 0 neu kodiert (0 über der Zielgröße), 0 kopiert, 0 Fehler; "
                  "Ausgaben zusammen 0,0 MB\n")
            << c.what;
        EXPECT_FALSE(fs::exists(folder.path() / "Komprimiert")) << c.what;
    }
}

TEST(BatchToolUsage, BadCommandLinesExitWithTwoAndTouchNothing)
{
    const TempFolder folder;
    const auto dir = folder.path().string();
    // The folder exists and is empty, which a correct command line would end with 0, so the code 2
    // comes from the arguments alone. Both ways of giving a value occur, "--kb -5" and "--kb=0".
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--pixel", "800"},
        {"--schnell", dir},
        {"--pixel", "abc", dir},
        {"--kb", "-5", dir},
        {"--jobs", "0", dir},
        {"--pixel", "0", dir},  // no picture has 0 pixels
        {"--kb=0", dir},        // nothing fits in 0 bytes
        {dir, dir},
        {dir, "--kb"},
    };
    for (const auto& args : cases) {
        const auto result = runProgram(kTool, args);
        // The brackets show where each argument begins and ends in a failure message; the empty
        // command line gives an empty text.
        std::string joined;
        for (const auto& a : args)
            joined += "[" + a + "]";
        EXPECT_EQ(result.exitCode, 2) << joined;
        EXPECT_EQ(result.out, "") << joined;
        EXPECT_NE(result.err.find("Aufruf: fotoschlank-batch"), std::string::npos) << joined << result.err;
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(BatchToolUsage, VersionAnswersLikeTheWindowProgram)
{
    const auto result = runProgram(kTool, {"--version"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The version is joined to its neighbours as the code is compiled, so the macro has to be a
    // string literal.
    EXPECT_EQ(result.out, "fotoschlank-batch " FOTOSCHLANK_PROJECT_VERSION "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_NE(runProgram(kTool, {"--help"}).out.find("--version"), std::string::npos);
    // The page is compared in its roff source, where a hyphen is written as a backslash and a
    // minus; the doubled backslashes stand for single ones.
    EXPECT_NE(readFile(kManualPage).find(".B \\-\\-version"), std::string::npos);
}

TEST(BatchToolUsage, HelpDescribesTheOutput)
{
    // Help that was asked for goes to the standard output with 0, whereas a bad command line gets
    // the same "Aufruf" line on stderr with 2.
    const auto result = runProgram(kTool, {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("Aufruf: fotoschlank-batch"), std::string::npos);
    EXPECT_NE(result.out.find("neu kodiert"), std::string::npos);
}

}  // namespace
}  // namespace fotoschlank::test
