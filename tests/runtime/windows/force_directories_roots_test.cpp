#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "runtime/force_directories.h"

namespace fotoschlank {
namespace {

TEST(ForceDirectories_Create, DriveRootsCountAsExisting)
{
    for (const char* root : {"C:\\", "C:/", "Z:\\"})
        EXPECT_TRUE(ForceDirectories(root)) << root;
}

TEST(ForceDirectories_Errors, NoDriveMeansNoAbsolutePath)
{
    // "\\Bilder" and "C:Bilder" depend on the working folder's drive or folder.
    for (const char* path : {"\\Bilder\\Komprimiert", "C:Bilder", "/tmp/Komprimiert"}) {
        EXPECT_THROW(ForceDirectories(path), EDirectoryError) << path;
    }
}

}  // namespace
}  // namespace fotoschlank
