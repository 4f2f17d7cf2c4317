// The run's order of steps, its status and progress, the stop with its
// clean-up and the guard against a run inside a run, on a recording window
// and a copying stand-in for the shrink engine.
#include "run/batch_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "runtime/errors.h"
#include "runtime/force_directories.h"
#include "tests/run/batch_run_fixture.h"
#include "tests/run/fake_run_window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

namespace fs = std::filesystem;
using test::BatchRunTest;
using test::FakeRunWindow;
using test::readText;
using test::TempFolder;
using test::writeFile;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Two of the three items pass the JPEG rule. notes.txt gets no pass of its own yet still counts in
// the total, so the status runs 0/3, 1/3, 2/3 and never reaches 3/3.
TEST_F(BatchRunTest, StepsComeInTheirOrder)
{
    showFolder({"a.jpg", "notes.txt", "B.JPG"});
    BatchRun run(window, copying);
    run.BuSchreibeJPGinListboxClick();

    // Within a pass the status comes first, then the event processing, then the bar. The step is
    // 100/3, so the second pass shows 33. The shrink itself leaves no entry in this log; the
    // engine's calls are checked apart below.
    EXPECT_THAT(window.log,
                ElementsAre("stop:1", "status:Bin am Arbeiten! (0/3)", "colour:red", "repaint", "list-clear",
                            "list-add:a.jpg", "list-add:B.JPG", "status:Bin am Arbeiten! (1/3)", "process",
                            "progress:0", "status:Bin am Arbeiten! (2/3)", "process", "progress:33", "status:Fertig!",
                            "colour:btnface", "repaint", "progress:0", "message:Die Dateien wurden komprimiert.",
                            "stop:0"));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].source, (dir.path() / "a.jpg").string());
    // The output's name, not a path to be taken apart again.
    EXPECT_EQ(calls[0].name, "klein_a.jpg");
    EXPECT_EQ(calls[1].name, "klein_B.JPG");
    EXPECT_EQ(run.Ordner, dir.path().string());
    EXPECT_EQ(run.ZielOrdner, target().string());
    // The flag has to be down again after a normal end, or the next start click would be ignored.
    EXPECT_FALSE(run.running());
}

// Covers the rounding of the bar over many passes, and that a full run leaves the screen at rest:
// final status, button colour, bar at 0, stop button hidden.
TEST_F(BatchRunTest, TwelveFilesMoveTheBarBySinglePrecisionSums)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i)
        names.push_back("Bild" + std::to_string(i) + ".jpg");
    showFolder(names);
    BatchRun run(window, copying);
    run.BuSchreibeJPGinListboxClick();

    // The step 100/12 is added up in single precision and cut to a whole number. The seventh pass
    // therefore shows 49, where 6 * 100 / 12 would give 50.
    EXPECT_THAT(progressAtShrink(), ElementsAre(0, 8, 16, 25, 33, 41, 49, 58, 66, 75, 83, 91));
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_EQ(calls.front().status, "Bin am Arbeiten! (1/12)");
    EXPECT_EQ(calls.back().status, "Bin am Arbeiten! (12/12)");
    EXPECT_EQ(window.status, "Fertig!");
    EXPECT_EQ(window.colour, StatusColour::BtnFace);
    EXPECT_EQ(window.progress, 0);
    EXPECT_FALSE(window.stopVisible);
    EXPECT_THAT(window.messages, ElementsAre("Die Dateien wurden komprimiert."));
    // The copying engine takes the bytes over as they are, so equal sizes show that the output
    // came from its own source.
    EXPECT_EQ(fs::file_size(target() / "klein_Bild7.jpg"), fs::file_size(dir.path() / "Bild7.jpg"));
}

TEST_F(BatchRunTest, FiveJpegsAmongTwentyItemsCountAgainstAllItems)
{
    std::vector<std::string> names;
    // Every fourth item is a photo: 4, 8, 12, 16 and 20. The mixed case of ".Jpg" has to match as
    // well.
    for (int i = 1; i <= 20; ++i)
        names.push_back(i % 4 == 0 ? "foto" + std::to_string(i) + ".Jpg" : "text" + std::to_string(i) + ".txt");
    showFolder(names);
    BatchRun run(window, copying);
    run.BuSchreibeJPGinListboxClick();

    // The step is 100/20 = 5 and is added per photo, not per item looked at. The last of the five
    // passes thus stands at 20, far from 100, before the bar goes back to 0.
    EXPECT_THAT(progressAtShrink(), ElementsAre(0, 5, 10, 15, 20));
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[4].status, "Bin am Arbeiten! (5/20)");
    EXPECT_THAT(window.list, ElementsAre("foto4.Jpg", "foto8.Jpg", "foto12.Jpg", "foto16.Jpg", "foto20.Jpg"));
}

TEST_F(BatchRunTest, NamesFollowTheJpegRuleInViewOrder)
{
    // The match is not tied to a final ".jpg": "scan.jpg.bak" and "bild.jpgx" are taken too, and a
    // name outside ASCII passes unchanged.
    showFolder({"Foto.JPG", "Foto.jpeg", "scan.jpg.bak", "bild.jpgx", "Ürlaub.jpg"});
    BatchRun run(window, copying);
    run.BuSchreibeJPGinListboxClick();
    // Foto.jpeg joins as a further photo, as .jpeg, .jpe and .jfif names do.
    EXPECT_THAT(window.list, ElementsAre("Foto.JPG", "Foto.jpeg", "scan.jpg.bak", "bild.jpgx", "Ürlaub.jpg"));
    // The output name is "klein_" put before the source name, whose upper-case extension stays as
    // it is.
    EXPECT_TRUE(fs::exists(target() / "klein_Foto.JPG"));
}

// Finding no photo is no error: the run goes through its normal end, with the same message as
// after real work.
TEST_F(BatchRunTest, NoJpegsEndsWithFertigAndAnEmptyOutputFolder)
{
    showFolder({"a.txt", "b.png"});
    BatchRun run(window, copying);
    run.BuSchreibeJPGinListboxClick();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(window.status, "Fertig!");
    EXPECT_THAT(window.messages, ElementsAre("Die Dateien wurden komprimiert."));
    // The output folder is made before it is known whether there is anything to put into it.
    EXPECT_TRUE(fs::is_directory(target()));
    EXPECT_TRUE(fs::is_empty(target()));
    // Without a pass the bar has no reason to move. Searching backwards from position 0 matches at
    // the start of the entry alone, so this picks out the bar's entries.
    for (const auto& entry : window.log) {
        if (entry.rfind("progress:", 0) == 0) {
            EXPECT_EQ(entry, "progress:0");
        }
    }
}

TEST_F(BatchRunTest, AnEmptyViewShowsZeroOfZero)
{
    // The folder is set by hand and the items stay empty, which gives a total of zero. The run
    // must get through that without a step to divide out.
    window.folder = dir.path().string();
    BatchRun run(window, copying);
    run.BuSchreibeJPGinListboxClick();
    EXPECT_EQ(window.log.at(1), "status:Bin am Arbeiten! (0/0)");
    EXPECT_EQ(window.status, "Fertig!");
    EXPECT_TRUE(fs::is_directory(target()));
}

// The engine is handed functions that fetch the field texts, not the texts themselves, so an edit
// made during the run takes effect from the next file on.
TEST_F(BatchRunTest, FieldsAreReadAfreshForEveryFile)
{
    showFolder({"a.jpg", "b.jpg"});
    // Calls count from 0, so call 1 belongs to the second file. The first has already been shrunk
    // with "200", and its successor reads "150".
    window.onProcessMessages = [this](int call) {
        if (call == 1)
            window.sizeTarget = "150";
    };
    BatchRun run(window, copying);
    run.BuSchreibeJPGinListboxClick();
    EXPECT_THAT(fieldSeen, ElementsAre("200", "150"));
}

// One way of stopping a run. Event processing comes before the shrink in each pass, so stopAtPass
// is also the number of files finished by then: 0 means none, 1 means a.jpg.
struct StopCase {
    const char* name;
    int stopAtPass;  // the pass whose event processing sees the click
    bool answerYes;
    // Relative to the chosen folder, like the next list; these must be missing after the clean-up.
    std::vector<std::string> gone;
    std::vector<std::string> kept;  // relative to the chosen folder
    bool folderKept;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// reports instead of the raw bytes of the struct.
void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class StopTest : public BatchRunTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, AbortAsksAndCleansUpOnlyOnJa)
{
    const StopCase& c = GetParam();
    showFolder({"a.jpg", "b.jpg", "c.jpg", "d.txt"});
    // An older output of a listed name goes on "&Ja" too.
    fs::create_directories(target());
    writeFile(target() / "klein_c.jpg", "old");
    window.answerYes = c.answerYes;
    BatchRun batch(window, copying);
    // The click arrives from inside the event processing, as it does in a real window. It has to
    // be set up before the run starts, and it refers to batch, which must live as long as the run.
    window.onProcessMessages = [&](int call) {
        if (call == c.stopAtPass) {
            batch.SBuSTOPClick();
            batch.SBuSTOPClick();  // twice: still one abort
        }
    };
    batch.BuSchreibeJPGinListboxClick();

    // The stop is noticed after the event processing and before the shrink, so the file of that
    // pass is not touched.
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(c.stopAtPass));
    // One question despite two clicks, and it names the full output path.
    EXPECT_THAT(window.questions,
                ElementsAre("Soll das Verzeichnis " + target().string() + " samt Dateien gelöscht werden?"));
    // The completion message belongs to a run that reached its end. An aborted one asks its
    // question and says nothing more.
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.status, "Fertig!");
    EXPECT_EQ(window.colour, StatusColour::BtnFace);
    EXPECT_EQ(window.progress, 0);
    EXPECT_FALSE(window.stopVisible);
    // The flag stays set after the abort; the next start clears it.
    EXPECT_TRUE(batch.Stopp);
    for (const auto& name : c.gone)
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (const auto& name : c.kept)
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
    // With "Ja" the folder goes once its listed outputs are gone and nothing else is left in it.
    // With "Nein" it stays with everything inside.
    EXPECT_EQ(fs::exists(target()), c.folderKept);
    // The status passes "ABBRUCH!" (shown during the question) before "Fertig!".
    const auto abort = std::find(window.log.begin(), window.log.end(), "status:ABBRUCH!");
    // Must be an ASSERT, because the lines below step on from this position.
    ASSERT_NE(abort, window.log.end());
    // The stop button disappears before the question comes up, so the order here is status,
    // button, question.
    EXPECT_EQ(*(abort + 1), "stop:0");
    EXPECT_EQ((*(abort + 2)).rfind("question:", 0), 0u);
}

// klein_c.jpg is gone in both "Ja" cases although no pass reached c.jpg: the clean-up goes by the
// listed names, not by what this run wrote. The case names become part of the test names, so they
// must be unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopTest,
    ::testing::Values(
        StopCase{
            "BeforeFirstFileJa", 0, true, {"Komprimiert/klein_c.jpg"}, {"a.jpg", "b.jpg", "c.jpg", "d.txt"}, false},
        StopCase{"AfterFirstFileJa",
                 1,
                 true,
                 {"Komprimiert/klein_a.jpg", "Komprimiert/klein_c.jpg"},
                 {"a.jpg", "b.jpg", "c.jpg", "d.txt"},
                 false},
        StopCase{
            "AfterFirstFileNein", 1, false, {}, {"Komprimiert/klein_a.jpg", "Komprimiert/klein_c.jpg", "a.jpg"}, true},
        StopCase{"BeforeFirstFileNein", 0, false, {}, {"Komprimiert/klein_c.jpg"}, true}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

// The clean-up removes outputs of listed names one by one. eigene.txt matches none of them, and a
// folder that still holds something is kept.
TEST_F(BatchRunTest, AbortLeavesOtherFilesAndTheirFolder)
{
    showFolder({"a.jpg", "b.jpg"});
    fs::create_directories(target());
    writeFile(target() / "eigene.txt", "mine");
    window.answerYes = true;
    BatchRun run(window, copying);
    window.onProcessMessages = [&](int call) {
        if (call == 1)
            run.SBuSTOPClick();
    };
    run.BuSchreibeJPGinListboxClick();
    EXPECT_FALSE(fs::exists(target() / "klein_a.jpg"));
    EXPECT_TRUE(fs::exists(target() / "eigene.txt"));
    EXPECT_TRUE(fs::is_directory(target()));
}

// The stop flag is looked at after the event processing that comes before a file. Nothing follows
// the last file, so a click during its shrink changes nothing and the run ends as complete.
TEST_F(BatchRunTest, StopDuringTheLastFileIsNotSeen)
{
    showFolder({"a.jpg", "b.jpg"});
    BatchRun run(window, copying);
    // Shrinks count from 0 here, so call 1 is the second and last file.
    onShrink = [&](int call) {
        if (call == 1)
            run.SBuSTOPClick();
    };
    run.BuSchreibeJPGinListboxClick();
    EXPECT_TRUE(window.questions.empty());
    EXPECT_THAT(window.messages, ElementsAre("Die Dateien wurden komprimiert."));
    EXPECT_TRUE(fs::exists(target() / "klein_b.jpg"));
}

TEST_F(BatchRunTest, ANewRunAfterAnAbortStartsNormally)
{
    showFolder({"a.jpg", "b.jpg"});
    BatchRun run(window, copying);
    window.onProcessMessages = [&](int call) {
        // The window's call counter goes on over both runs. The aborted run uses up call 0 and the
        // second one begins at 1, so this does not stop it again.
        if (call == 0)
            run.SBuSTOPClick();
    };
    run.BuSchreibeJPGinListboxClick();
    ASSERT_TRUE(calls.empty());
    run.BuSchreibeJPGinListboxClick();
    EXPECT_EQ(calls.size(), 2u);
    // Cleared by the new start; otherwise the second run would have stopped at its first pass.
    EXPECT_FALSE(run.Stopp);
    EXPECT_THAT(window.messages, ElementsAre("Die Dateien wurden komprimiert."));
}

// Event processing can deliver a second start click while the first run is still on the stack. A
// run inside it would clear the list the outer one is working through.
TEST_F(BatchRunTest, AStartClickDuringARunDoesNothing)
{
    showFolder({"a.jpg", "b.jpg", "c.jpg"});
    BatchRun run(window, copying);
    std::size_t logBefore = 0;
    std::size_t logAfter = 0;
    window.onProcessMessages = [&](int call) {
        if (call == 1) {
            EXPECT_TRUE(run.running());
            logBefore = window.log.size();
            // Returns at once without touching the window, which the equal log sizes before and
            // after prove.
            run.BuSchreibeJPGinListboxClick();
            logAfter = window.log.size();
        }
    };
    run.BuSchreibeJPGinListboxClick();
    EXPECT_EQ(logBefore, logAfter);
    // Three, not more: each file was shrunk once, by the outer run.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_THAT(window.messages, ElementsAre("Die Dateien wurden komprimiert."));
    EXPECT_FALSE(run.running());
}

// The folder is created before the list is cleared and the bar is moved. A failure there leaves
// both as they were, and the click returns normally with a message instead of throwing.
TEST_F(BatchRunTest, AFailedFolderCreationKeepsTheStartScreen)
{
    showFolder({"a.jpg"});
    // Values no run would produce, so that any reset shows up in the checks below.
    window.list = {"vorher.jpg"};
    window.progress = 42;
    copying.onForceDirectories = [](const std::string&) { return false; };
    BatchRun run(window, copying);
    run.BuSchreibeJPGinListboxClick();
    EXPECT_THAT(window.messages,
                ElementsAre("Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!"));
    EXPECT_TRUE(endedInError(run, "Bin am Arbeiten! (0/1)"));
    EXPECT_EQ(window.progress, 42);
    EXPECT_THAT(window.list, ElementsAre("vorher.jpg"));
}

TEST_F(BatchRunTest, AnExceptionEndsTheRunWhereItWas)
{
    showFolder({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    // A copy, held by value in the new function. Calling copying.onShrink from inside its own
    // replacement would recurse without end.
    auto copy = copying.onShrink;
    copying.onShrink = [copy](const std::string& q, const std::string& name, const FieldTexts& f) {
        if (q.ends_with("c.jpg"))
            throw Error("Dateizugriff verweigert");
        return copy(q, name, f);
    };
    BatchRun run(window, copying);
    // The run does not swallow the engine's error; it passes out of the click handler to the
    // caller.
    EXPECT_THROW(run.BuSchreibeJPGinListboxClick(), Error);
    EXPECT_TRUE(endedInError(run, "Bin am Arbeiten! (3/4)"));
    // The bar is set before the shrink: two steps of 100/4 make 50 at the third file, and the
    // error leaves it there.
    EXPECT_EQ(window.progress, 50);
    EXPECT_TRUE(window.messages.empty());
    // Outputs finished before the error are kept, and the files after it are not tried.
    EXPECT_TRUE(fs::exists(target() / "klein_b.jpg"));
    EXPECT_FALSE(fs::exists(target() / "klein_d.jpg"));
}

// The real folder creation: a file named "Komprimiert" blocks it.
TEST_F(BatchRunTest, AFileNamedKomprimiertBlocksTheOutputFolder)
{
    // Creates "Komprimiert" as an ordinary file, which also counts as an item. That is why the
    // status shows 0/2.
    showFolder({"a.jpg", "Komprimiert"});
    copying.onForceDirectories = &ForceDirectories;
    BatchRun run(window, copying);
    run.BuSchreibeJPGinListboxClick();
    EXPECT_THAT(window.messages,
                ElementsAre("Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!"));
    EXPECT_TRUE(calls.empty());
    // The blocking file is neither replaced nor removed.
    EXPECT_TRUE(fs::is_regular_file(target()));
    EXPECT_TRUE(endedInError(run, "Bin am Arbeiten! (0/2)"));
}

// A virtual folder's display name is no path: nothing is created relative to
// the working folder, the run ends in the folder error.
TEST_F(BatchRunTest, AVirtualFolderEndsInTheFolderError)
{
    window.folder = "Computer";
    window.items = {"/", "/mnt/x.jpg"};
    copying.onForceDirectories = &ForceDirectories;
    BatchRun run(window, copying);
    const fs::path before = fs::current_path();
    // Anything created relative to the working folder would now land in the empty temporary
    // folder, where the check below finds it.
    fs::current_path(dir.path());
    try {
        run.BuSchreibeJPGinListboxClick();
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Verzeichnis kann nicht erstellt werden");
    }
    // The working folder belongs to the whole process, so it is put back before the temporary
    // folder goes and other tests run.
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // The target is plain text joining, even for a name that is no path; the refusal comes later,
    // when the folder is to be created.
    EXPECT_EQ(run.ZielOrdner, std::string("Computer") + platform::kPathSeparator + "Komprimiert");
    EXPECT_TRUE(endedInError(run, "Bin am Arbeiten! (0/2)"));
}

// The real engine on a subfolder named like a JPEG, listed between two files.
TEST_F(BatchRunTest, ASubfolderNamedLikeAJpegStopsTheRunInTheMiddle)
{
    showFolder({"a.jpg", "c.jpg"});
    fs::create_directory(dir.path() / "b.jpg");
    // showFolder lists its files only, so the subfolder is put in by hand, at the second place.
    window.items.insert(window.items.begin() + 1, (dir.path() / "b.jpg").string());
    // The small text files pass through the real engine because they lie within the 200 KB target
    // and are copied without being decoded.
    RealRunEngine realEngine;
    BatchRun run(window, realEngine);
    try {
        run.BuSchreibeJPGinListboxClick();
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Dateizugriff verweigert");
    }
    EXPECT_TRUE(endedInError(run, "Bin am Arbeiten! (2/3)"));
    EXPECT_EQ(window.progress, 33);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(fs::exists(target() / "klein_a.jpg"));
    EXPECT_FALSE(fs::exists(target() / "klein_c.jpg"));
    // The list is complete although c.jpg was never reached: it is filled before the first shrink.
    EXPECT_THAT(window.list, ElementsAre("a.jpg", "b.jpg", "c.jpg"));
}

// The real engine on a copy that cannot be written (a folder stands where the
// copy of b.jpg belongs): the run ends with the reason, not with "Fertig!".
TEST_F(BatchRunTest, ACopyThatCannotBeWrittenEndsTheRunWithItsReason)
{
    showFolder({"a.jpg", "b.jpg", "c.jpg"});
    fs::create_directories(target() / "klein_b.jpg");
    RealRunEngine realEngine;
    BatchRun run(window, realEngine);
    try {
        run.BuSchreibeJPGinListboxClick();
        ADD_FAILURE() << "no exception";
    } catch (const ECopyError& e) {
        // Only the fixed start of the text is compared; the reason after it comes from the system
        // and differs between platforms.
        const std::string expected =
            "Datei \"" + (target() / "klein_b.jpg").string() + "\" kann nicht erstellt werden. ";
        EXPECT_THAT(e.what(), ::testing::StartsWith(expected));
    }
    EXPECT_TRUE(endedInError(run, "Bin am Arbeiten! (2/3)"));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(fs::is_regular_file(target() / "klein_a.jpg"));
    EXPECT_TRUE(fs::is_directory(target() / "klein_b.jpg"));
    EXPECT_FALSE(fs::exists(target() / "klein_c.jpg"));
}

// The real engine with a pixel limit below 1: the first file to be re-encoded
// ends the run with the message, and no output of it is written; the file
// before it, within the target, was copied.
TEST_F(BatchRunTest, APixelLimitBelowOneEndsTheRunAtTheFirstReencodedFile)
{
    for (const char* limit : {"0", "-5"}) {
        SCOPED_TRACE(limit);
        // A fresh window for the second limit, with empty log and messages and its call counter
        // back at 0.
        window = FakeRunWindow();
        // Otherwise klein_a.jpg from the round before would satisfy the check below.
        fs::remove_all(target());
        showFolder({"a.jpg"});
        // A real photo above the default target of 200 KB, so it has to be decoded and the limit
        // matters. Overwriting is needed because b.jpg is still there in the second round.
        fs::copy_file(test::testdata("edge/eo_Landscape_1.jpg"), dir.path() / "b.jpg",
                      fs::copy_options::overwrite_existing);
        window.items.push_back((dir.path() / "b.jpg").string());
        window.pixelLimit = limit;
        RealRunEngine realEngine;
        BatchRun run(window, realEngine);
        try {
            run.BuSchreibeJPGinListboxClick();
            ADD_FAILURE() << "no exception";
        } catch (const EPixelLimitError& e) {
            EXPECT_STREQ(e.what(), "Die Pixel-Bildgröße muss mindestens 1 sein.");
        }
        EXPECT_TRUE(endedInError(run, "Bin am Arbeiten! (2/2)"));
        EXPECT_TRUE(window.messages.empty());
        EXPECT_TRUE(fs::is_regular_file(target() / "klein_a.jpg"));
        EXPECT_FALSE(fs::exists(target() / "klein_b.jpg"));
    }
}

}  // namespace
}  // namespace fotoschlank
