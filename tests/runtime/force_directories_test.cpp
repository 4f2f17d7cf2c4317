#include "runtime/force_directories.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

TEST(ForceDirectories_Create, RootAndShortPathsCountAsExisting)
{
    EXPECT_TRUE(ForceDirectories("/"));
    EXPECT_TRUE(ForceDirectories("//"));
}

TEST(ForceDirectories_Create, FalseWhenAFileBlocksTheWay)
{
    test::TempFolder dir;
    test::writeBytes(dir.file("Komprimiert"), {'x'});
    EXPECT_FALSE(ForceDirectories(dir.file("Komprimiert")));
    // The reason is the system's error of the folder that could not be made.
    int error = 0;
    EXPECT_FALSE(ForceDirectoriesFor(dir.file("Komprimiert/unten"), error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_FALSE(isFolder(dir.file("Komprimiert")));
    EXPECT_TRUE(ForceDirectoriesFor(dir.file("frei/Komprimiert"), error));
    EXPECT_EQ(error, 0);
}

TEST(ForceDirectories_Errors, EmptyOrRelativePathThrowsAndCreatesNothing)
{
    test::TempFolder dir;
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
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
    ASSERT_EQ(::chdir("/"), 0);
}

}  // namespace
}  // namespace fotoschlank
