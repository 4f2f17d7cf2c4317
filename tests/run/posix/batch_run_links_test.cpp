// The output folder against links, as only POSIX systems let anyone make
// them: a "Komprimiert" link to the source folder, and the folder swapped
// for one in the middle of a run; a view of the source folder mounted as
// "Komprimiert", and folders deeper than one system call reaches.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "run/batch_run.h"
#include "runtime/force_directories.h"
#include "tests/run/batch_run_fixture.h"
#include "tests/support/bindfs_view.h"
#include "tests/support/deep_folder.h"

namespace fotoschlank {
namespace {

namespace fs = std::filesystem;
using test::BatchRunTest;
using test::FakeRunWindow;
using test::readText;
using ::testing::ElementsAre;

// A "Komprimiert" link to the chosen folder itself would make the run replace
// sources with outputs (klein_a.jpg from a.jpg over the source klein_a.jpg).
TEST_F(BatchRunTest, AnOutputFolderThatIsTheSourceFolderEndsTheRunBeforeWriting)
{
    for (const bool realEngine : {false, true}) {
        SCOPED_TRACE(realEngine);
        window = FakeRunWindow();
        calls.clear();
        fs::remove_all(dir.path());
        fs::create_directory(dir.path());
        showFolder({"a.jpg", "klein_a.jpg"});
        fs::create_directory_symlink(".", target());
        window.items.push_back(target().string());
        copying.onForceDirectories = &ForceDirectories;
        RealRunEngine real;
        BatchRun run(window, realEngine ? static_cast<RunEngine&>(real) : copying);
        run.BuSchreibeJPGinListboxClick();
        EXPECT_THAT(window.messages,
                    ElementsAre("Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!"));
        EXPECT_TRUE(endedInError(run, "Bin am Arbeiten! (0/3)"));
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(readText(dir.path() / "klein_a.jpg"), "bytes of klein_a.jpg");
        EXPECT_EQ(readText(dir.path() / "a.jpg"), "bytes of a.jpg");
    }
}

// The real engine writes into the folder opened at the start, even when the
// name "Komprimiert" is made to lead elsewhere in the middle of the run.
TEST_F(BatchRunTest, TheOutputFolderCannotBeSwappedDuringTheRun)
{
    showFolder({"a.jpg", "b.jpg"});
    window.onProcessMessages = [&](int call) {
        if (call != 1)
            return;
        fs::rename(target(), dir.path() / "alt");
        fs::create_directory_symlink(".", target());
    };
    RealRunEngine realEngine;
    BatchRun run(window, realEngine);
    run.BuSchreibeJPGinListboxClick();
    EXPECT_THAT(window.messages, ElementsAre("Die Dateien wurden komprimiert."));
    EXPECT_EQ(readText(dir.path() / "alt" / "klein_a.jpg"), "bytes of a.jpg");
    EXPECT_EQ(readText(dir.path() / "alt" / "klein_b.jpg"), "bytes of b.jpg");
    EXPECT_FALSE(fs::exists(dir.path() / "klein_b.jpg"));
}

// The real engine in a folder whose path is longer than the system takes in
// one call: everything is reached through the folders above it.
TEST_F(BatchRunTest, AFolderBeyondTheSystemsPathLimitIsShrunk)
{
    const test::DeepFolder deep(dir, 5000);
    deep.write("a.jpg", test::readBytes(test::testdata("edge/ljt_testorig.jpg")));
    deep.write("b.jpg", test::readBytes(test::testdata("edge/eo_Landscape_1.jpg")));
    window.folder = deep.path();
    window.items = {deep.file("a.jpg"), deep.file("b.jpg")};
    window.pixelLimit = "300";
    RealRunEngine realEngine;
    BatchRun run(window, realEngine);
    run.BuSchreibeJPGinListboxClick();
    EXPECT_THAT(window.messages, ElementsAre("Die Dateien wurden komprimiert."));
    EXPECT_EQ(deep.read("Komprimiert/klein_a.jpg"), deep.read("a.jpg"));
    EXPECT_TRUE(deep.exists("Komprimiert/klein_b.jpg"));

    // The clean-up after a stop reaches them too.
    window.onProcessMessages = [&](int) { run.SBuSTOPClick(); };
    window.answerYes = true;
    run.BuSchreibeJPGinListboxClick();
    EXPECT_FALSE(deep.exists("Komprimiert"));
}

// "Komprimiert" as a FUSE view of the source folder (bindfs): the window's
// run refuses it like a link to the folder, and no source changes.
TEST_F(BatchRunTest, AViewOfTheSourceFolderAsOutputFolderEndsTheRunBeforeWriting)
{
    showFolder({"a.jpg", "klein_a.jpg"});
    fs::create_directory(target());
    const test::BindfsView view(dir.path().string(), target().string());
    if (!view.mounted())
        GTEST_SKIP() << "bindfs or FUSE is not available here";
    RealRunEngine realEngine;
    BatchRun run(window, realEngine);
    run.BuSchreibeJPGinListboxClick();
    EXPECT_THAT(window.messages,
                ElementsAre("Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!"));
    EXPECT_EQ(readText(dir.path() / "a.jpg"), "bytes of a.jpg");
    EXPECT_EQ(readText(dir.path() / "klein_a.jpg"), "bytes of klein_a.jpg");
}

}  // namespace
}  // namespace fotoschlank
