// The output folder on Windows: held open for the run, so that nobody can
// rename it or put something else in its place meanwhile, and let go of when
// the run ends.
#include <filesystem>

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "run/batch_run.h"
#include "tests/run/batch_run_fixture.h"

namespace fotoschlank {
namespace {

namespace fs = std::filesystem;
using test::BatchRunTest;
using test::readText;
using ::testing::ElementsAre;

TEST_F(BatchRunTest, TheOutputFolderCannotBeRenamedDuringTheRunAndIsFreeAfterIt)
{
    showFolder({"a.jpg", "b.jpg"});
    BOOL renamedDuringTheRun = TRUE;
    window.onProcessMessages = [&](int call) {
        if (call == 1)
            renamedDuringTheRun = ::MoveFileExW(target().c_str(), (dir.path() / "alt").c_str(), 0);
    };
    RealRunEngine realEngine;
    BatchRun run(window, realEngine);
    run.BuSchreibeJPGinListboxClick();
    EXPECT_FALSE(renamedDuringTheRun);
    EXPECT_THAT(window.messages, ElementsAre("Die Dateien wurden komprimiert."));
    EXPECT_EQ(readText(target() / "klein_a.jpg"), "bytes of a.jpg");
    EXPECT_EQ(readText(target() / "klein_b.jpg"), "bytes of b.jpg");
    EXPECT_TRUE(::MoveFileExW(target().c_str(), (dir.path() / "alt").c_str(), 0));
}

}  // namespace
}  // namespace fotoschlank
