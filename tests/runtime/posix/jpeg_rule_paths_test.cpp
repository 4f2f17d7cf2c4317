/*
 * Checks how the target, source and output paths are put together.
 */
#include <gtest/gtest.h>

#include "runtime/jpeg_rule.h"

namespace fotoschlank {
namespace {

TEST(JpegRule_Paths, JoinWithASlashWhateverTheFolderEndsWith)
{
    EXPECT_EQ(targetFolderOf("/home/a"), "/home/a/Komprimiert");
    // The slash is added without looking at the folder's end, so the root yields two.
    EXPECT_EQ(targetFolderOf("/"), "//Komprimiert");
    EXPECT_EQ(sourcePathOf("/home/a", "Foto.JPG"), "/home/a/Foto.JPG");
    EXPECT_EQ(outputPathOf("/home/a/Komprimiert", "Foto.JPG"), "/home/a/Komprimiert/klein_Foto.JPG");
}

}  // namespace
}  // namespace fotoschlank
