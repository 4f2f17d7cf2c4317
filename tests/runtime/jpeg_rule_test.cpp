/*
 * Checks which file names count as JPEGs, and the two steps that decision rests on: lower-casing
 * and cutting off the folder part.
 */
#include "runtime/jpeg_rule.h"

#include <gtest/gtest.h>

namespace fotoschlank {
namespace {

struct NameCase {
    const char* path;
    bool counts;
};

TEST(JpegRule_IsJpegName, JudgesTheLowerCasedFileNamePart)
{
    // ".jpg" may stand anywhere in the name, so "scan.jpg.bak" and "bild.jpgx" count, while
    // "foto.jpeg" does not contain it.
    const NameCase cases[] = {
        {"Foto.JPG", true},   {"scan.jpg.bak", true},
        {"bild.jpgx", true},  {"/home/a/Urlaub.jpg", true},       // a folder is judged by its name too
        {"foto.jpeg", false}, {"/home/a.jpg/readme.txt", false},  // only the part after the last "/"
        {"/home/a/", false},  {"", false},
        {"ÄRGER.JPG", true},  {"Bild.JPEG", false},
        {".jpg", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isJpegName(c.path), c.counts) << c.path;
}

TEST(JpegRule_LowerCase, MapsOnlyAsciiLetters)
{
    // The umlauts stay upper case, so two names differing only in them remain different.
    EXPECT_EQ(LowerCase("ÄÖÜ Foto.JPG 123"), "ÄÖÜ foto.jpg 123");
}

TEST(JpegRule_ExtractFileName, TakesThePartAfterTheLastSlash)
{
    EXPECT_EQ(ExtractFileName("/a/b/c.jpg"), "c.jpg");
    EXPECT_EQ(ExtractFileName("c.jpg"), "c.jpg");
    EXPECT_EQ(ExtractFileName("/a/b/"), "");
}

}  // namespace
}  // namespace fotoschlank
