/*
 * Checks that Windows paths are joined with a backslash and that a file name is cut off after the
 * last backslash, slash or colon.
 */
#include <gtest/gtest.h>

#include "runtime/jpeg_rule.h"

namespace fotoschlank {
namespace {

TEST(JpegRule_Paths, JoinWithABackslashWhateverTheFolderEndsWith)
{
    EXPECT_EQ(targetFolderOf("C:\\Bilder"), "C:\\Bilder\\Komprimiert");
    // The separator is added even after a folder that ends with one, so a drive root gives two
    // backslashes in a row.
    EXPECT_EQ(targetFolderOf("C:\\"), "C:\\\\Komprimiert");
    EXPECT_EQ(sourcePathOf("C:\\Bilder", "Foto.JPG"), "C:\\Bilder\\Foto.JPG");
    EXPECT_EQ(outputPathOf("C:\\Bilder\\Komprimiert", "Foto.JPG"), "C:\\Bilder\\Komprimiert\\klein_Foto.JPG");
}

TEST(JpegRule_ExtractFileName, TakesThePartAfterTheLastBackslashSlashOrColon)
{
    EXPECT_EQ(ExtractFileName("C:\\Bilder\\c.jpg"), "c.jpg");
    EXPECT_EQ(ExtractFileName("C:/Bilder/c.jpg"), "c.jpg");
    EXPECT_EQ(ExtractFileName("C:c.jpg"), "c.jpg");
    EXPECT_EQ(ExtractFileName("\\\\server\\share\\c.jpg"), "c.jpg");
    EXPECT_EQ(ExtractFileName("C:\\Bilder\\"), "");
    // The .jpg belongs to a folder here; just the part after the last separator decides.
    EXPECT_TRUE(isJpegName("C:\\Urlaub.jpg\\liesmich.txt") == false);
}

}  // namespace
}  // namespace fotoschlank
