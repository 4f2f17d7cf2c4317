/*
 * Creates folder chains inside a temporary folder and checks both ways of asking: ForceDirectories
 * for a plain yes or no, ForceDirectoriesFor for the system's error as well. A path that cannot be
 * made because a file is in the way is reported through the result, while an empty or relative
 * path throws.
 */
#include "runtime/force_directories.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/system_error.h"
#include "runtime/errors.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

bool isFolder(const std::string& path)
{
    // With an error_code a missing path gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_directory(test::fsPath(path), error);
}

TEST(ForceDirectories_Create, CreatesEveryMissingFolderAbove)
{
    test::TempFolder dir;
    const std::string path = dir.file("a/b/c/Komprimiert");
    EXPECT_TRUE(ForceDirectories(path));
    EXPECT_TRUE(isFolder(path));
    EXPECT_TRUE(ForceDirectories(path));              // an existing folder is simply used
    EXPECT_TRUE(ForceDirectories(dir.file("a/b/")));  // one trailing slash is dropped
}

TEST(ForceDirectories_Create, FalseWhenAFileBlocksTheWay)
{
    test::TempFolder dir;
    test::writeBytes(dir.file("Komprimiert"), {'x'});
    EXPECT_FALSE(ForceDirectories(dir.file("Komprimiert")));
    // The reason is the system's error of the folder that could not be made.
    const auto blocked = ForceDirectoriesFor(dir.file("Komprimiert/unten"));
    EXPECT_FALSE(blocked);
    // The file is the parent of "unten", so the error comes from trying to make "Komprimiert"
    // itself, one level above the folder asked for.
    EXPECT_EQ(blocked.error(), platform::kErrorAlreadyExists);
    EXPECT_FALSE(isFolder(dir.file("Komprimiert")));
    const auto made = ForceDirectoriesFor(dir.file("frei/Komprimiert"));
    EXPECT_TRUE(made);
    EXPECT_EQ(made.error(), 0);
}

TEST(ForceDirectories_Errors, EmptyOrRelativePathThrowsAndCreatesNothing)
{
    test::TempFolder dir;
    // A relative path that was wrongly accepted would be created in the working folder, so that is
    // moved into the temporary one, where the checks below look for it.
    const auto working = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    for (const char* path : {"", "Computer", "Computer/Komprimiert", "ab", "./x"}) {
        try {
            ForceDirectories(path);
            ADD_FAILURE() << "no error for \"" << path << '"';
        } catch (const EDirectoryError& e) {
            EXPECT_STREQ(e.what(), "Verzeichnis kann nicht erstellt werden");
        }
    }
    EXPECT_FALSE(test::exists(dir.file("Computer")));
    EXPECT_FALSE(test::exists(dir.file("x")));
    std::filesystem::current_path(working);
}

}  // namespace
}  // namespace fotoschlank
