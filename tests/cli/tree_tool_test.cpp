// fotoschlank-batch --unterordner over folder trees: the order of the report,
// the mirrored outputs with the same bytes as a run on each file alone, what
// is never entered, and a subfolder that fails alone.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/batch_tool_fixture.h"
#include "tests/cli/tool_runner.h"
#include "tests/support/same_bytes.h"

namespace fotoschlank::test {
namespace {

namespace fs = std::filesystem;

// A path as the report writes it in a message: "\\" for each backslash.
std::string escaped(const std::string& text)
{
    std::string result;
    for (const char c : text)
        result += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return result;
}

// Every regular file below `folder` with its bytes, keyed by relative path.
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    // The iterator throws when the folder does not exist, so a test that takes a snapshot of an
    // output folder also fails if the tool never made one. Hidden files are listed too.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[pathText(fs::relative(entry.path(), folder))] = readFile(entry.path());
    }
    return files;
}

// Each test gets its own fixture object and so its own empty tree in `top`, which it fills with
// put() before it calls run().
class TreeTool : public ::testing::Test {
protected:
    // The parents are made on the way. copy_file throws if the target exists, so a test can use
    // each relative name only once.
    void put(const std::string& testdataFile, const std::string& relative)
    {
        const fs::path target = top.path() / fsPath(relative);
        fs::create_directories(target.parent_path());
        fs::copy_file(kData / testdataFile, target);
    }

    // The options go in front of the test's own arguments and the folder goes last. aloneOutput
    // has to pass the same --kb 40, or the byte comparison between the two runs means nothing.
    ToolRun run(std::vector<std::string> args = {})
    {
        args.insert(args.begin(), {"--kb", "40", "--unterordner"});
        args.push_back(pathText(top.path()));
        return runProgram(kTool, args);
    }

    // output("") stands for the output folder itself.
    fs::path output(const std::string& relative) const { return top.path() / "Komprimiert" / fsPath(relative); }

    // The output the tool writes for this source when it runs on it alone.
    std::string aloneOutput(const std::string& relative)
    {
        // The source is copied into a folder of its own, so nothing from the tree can influence
        // this run. If the tool writes no output, readFile returns an empty string; the exit code
        // check then tells why the later comparison fails.
        const TempFolder alone;
        const fs::path source = top.path() / fsPath(relative);
        fs::copy_file(source, alone.path() / source.filename());
        const auto result = runProgram(kTool, {"--kb", "40", pathText(alone.path())});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return readFile(alone.path() / "Komprimiert" / ("klein_" + pathText(source.filename())));
    }

    TempFolder top;
};

TEST_F(TreeTool, MirrorsTheTreeInTheViewsOrderFoldersFirst)
{
    // The files are put in a different order from the one expected in the report. "Tag 2" and "Tag
    // 10" tell sorting by number from sorting by character, which would put "Tag 10" first.
    // notiz.txt holds a picture, so only its name can keep it out.
    put("metadata/iphone-mm.jpg", "b.jpg");
    put("edge/ljt_testorig.jpg", "a.jpg");
    put("edge/ljt_testorig.jpg", "Tag 10/x.jpg");
    put("metadata/iphone-mm.jpg", "Tag 2/y.jpg");
    put("edge/ljt_testorig.jpg", "Tag 2/Abend/z.jpg");
    put("edge/ljt_testorig.jpg", "leer/notiz.txt");
    // Outputs of earlier runs are no sources, at the top or further down.
    put("edge/ljt_testorig.jpg", "Komprimiert/klein_alt.jpg");
    put("edge/ljt_testorig.jpg", "Tag 2/Komprimiert/klein_q.jpg");
    // Spelled in lower case, this must count as an output folder as well. On a file system that
    // ignores case it is the same folder as the line above, which works because the two file names
    // differ.
    put("edge/ljt_testorig.jpg", "Tag 2/komprimiert/klein_r.jpg");
    // Has to be taken before the run, as the comparison at the end of the test needs the untouched
    // tree.
    const auto before = snapshot(top.path());

    const auto result = run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto out = linesOf(result.out);
    std::vector<std::string> names;
    for (const auto& line : out)
        names.push_back(fields(line)[0]);
    // Relative paths with "/" on every system.
    EXPECT_EQ(names, (std::vector<std::string>{"Tag 2/Abend/z.jpg", "Tag 2/y.jpg", "Tag 10/x.jpg", "a.jpg", "b.jpg"}))
        << result.out;
    // The two copies of iphone-mm.jpg are re-encoded and the three of ljt_testorig.jpg copied.
    // Neither notiz.txt nor the earlier outputs are counted.
    EXPECT_EQ(result.err, "fotoschlank-batch: 5 Dateien: 2 neu kodiert (0 über der Zielgröße), 3 kopiert, 0 Fehler" +
                              outputsTotalOf(result.out) + "\n");

    for (const char* file : {"Tag 2/Abend/z.jpg", "Tag 2/y.jpg", "Tag 10/x.jpg", "a.jpg", "b.jpg"}) {
        const std::string slashed = file;
        const auto slash = slashed.rfind('/');
        // The prefix belongs to the file name and not to the path: "Tag 2/y.jpg" becomes "Tag
        // 2/klein_y.jpg", while "a.jpg" without a slash becomes "klein_a.jpg".
        const std::string mirrored = slash == std::string::npos
                                         ? "klein_" + slashed
                                         : slashed.substr(0, slash + 1) + "klein_" + slashed.substr(slash + 1);
        EXPECT_TRUE(sameBytes(readFile(output(mirrored)), aloneOutput(file))) << file;
    }
    // No output folder inside a subfolder, none for a folder without photos.
    EXPECT_FALSE(fs::exists(top.path() / "Tag 10" / "Komprimiert"));
    EXPECT_FALSE(fs::exists(output("leer")));
    EXPECT_FALSE(fs::exists(output("Tag 2/Komprimiert")));
    EXPECT_FALSE(fs::exists(output("Komprimiert")));
    // The sources and the earlier outputs as they were; new files only in the top output folder.
    auto after = snapshot(top.path());
    for (const auto& [path, bytes] : before)
        EXPECT_TRUE(after.count(path) && sameBytes(after.at(path), bytes)) << path;
    // rfind from position 0 can match only at the start of the path, so a new file in "Tag
    // 2/Komprimiert" would still be reported.
    for (const auto& [path, bytes] : after)
        EXPECT_TRUE(before.count(path) || path.rfind("Komprimiert", 0) == 0) << path;
}

TEST_F(TreeTool, HiddenFoldersAreNotEntered)
{
    put("edge/ljt_testorig.jpg", "a.jpg");
    put("edge/ljt_testorig.jpg", ".versteckt/h.jpg");
    hide(top.path() / ".versteckt");  // on Windows by its attribute
    const auto result = run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Comparing the whole output also proves that h.jpg appears in no line, not even as an error.
    EXPECT_EQ(result.out, "a.jpg\tkopiert\t-\t5770\t227x149\n");
    EXPECT_EQ(snapshot(output("")).size(), 1u) << "klein_a.jpg alone";
}

TEST_F(TreeTool, NamesInEveryScript)
{
    // Umlauts, Cyrillic, Japanese, a currency sign and spaces together: a wrong conversion or an
    // argument split at a space would change the report line or the output's path.
    const std::string folder = "Ünïcödé Жук €";
    const std::string name = "日本 ä.jpg";
    put("edge/ljt_testorig.jpg", folder + "/" + name);
    const auto result = run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, folder + "/" + name + "\tkopiert\t-\t5770\t227x149\n");
    EXPECT_TRUE(
        sameBytes(readFile(output(folder + "/klein_" + name)), readFile(top.path() / fsPath(folder + "/" + name))));
}

TEST_F(TreeTool, AMirroredFolderThatCannotBeMadeFailsAlone)
{
    put("edge/ljt_testorig.jpg", "a.jpg");
    put("edge/ljt_testorig.jpg", "Tag 1/b.jpg");
    put("edge/ljt_testorig.jpg", "Tag 2/c.jpg");
    // writeFile creates no folders, so the output folder must exist before the obstacle is placed
    // in it.
    fs::create_directories(output(""));
    // A plain file where the mirrored folder has to go stops the tool whatever rights the user
    // has, unlike a write protection, which root would pass.
    writeFile(output("Tag 1"), "im Weg");
    const auto result = run();
    EXPECT_EQ(result.exitCode, 1);
    const auto out = linesOf(result.out);
    ASSERT_EQ(out.size(), 3u) << result.out;
    // The folder gets one error line of three fields in place of lines for its files, so b.jpg is
    // not reported at all. The line stands where the folder comes in the order, before "Tag 2" and
    // the top folder's own a.jpg.
    EXPECT_EQ(fields(out[0]),
              (std::vector<std::string>{
                  "Tag 1", "Fehler", kNoFolder + " \"" + escaped(pathText(output("Tag 1"))) + "\" ist kein Ordner"}));
    EXPECT_EQ(fields(out[1])[0], "Tag 2/c.jpg");
    EXPECT_EQ(fields(out[1])[1], "kopiert");
    EXPECT_EQ(fields(out[2])[0], "a.jpg");
    EXPECT_EQ(readFile(output("Tag 1")), "im Weg");
    EXPECT_TRUE(fs::exists(output("Tag 2/klein_c.jpg")));
    // The failed folder has a count of its own: b.jpg is neither among the 2 files nor among the
    // errors, though the exit code is still 1.
    EXPECT_EQ(result.err,
              "fotoschlank-batch: 2 Dateien: 0 neu kodiert (0 über der Zielgröße), 2 kopiert, 0 Fehler, 1 Ordner "
              "nicht bearbeitet" +
                  outputsTotalOf(result.out) + "\n");
}

TEST_F(TreeTool, WithoutTheOptionNoSubfolderIsEntered)
{
    put("edge/ljt_testorig.jpg", "a.jpg");
    put("edge/ljt_testorig.jpg", "Tag 1/b.jpg");
    // Calls the program directly, because run() would add --unterordner.
    const auto result = runProgram(kTool, {pathText(top.path())});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "a.jpg\tkopiert\t-\t5770\t227x149\n");
    EXPECT_FALSE(fs::exists(output("Tag 1")));
}

TEST(TreeToolUsage, HelpAndManualPageDescribeTheOption)
{
    const auto help = runProgram(kTool, {"--help"});
    EXPECT_NE(help.out.find("--unterordner"), std::string::npos);
    EXPECT_NE(help.out.find("ORDNER/Komprimiert/Tag 1/klein_a.jpg"), std::string::npos);
    // Manual page source writes each hyphen of an option as "\-", so the text searched for is .B
    // \-\-unterordner with single backslashes.
    EXPECT_NE(readFile(kManualPage).find(".B \\-\\-unterordner"), std::string::npos);
}

}  // namespace
}  // namespace fotoschlank::test
