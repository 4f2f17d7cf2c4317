// Writing outputs the Windows way: a hidden temporary that its writer holds,
// renamed over the target with MoveFileExW; the output folder held open.
#include <algorithm>
#include <filesystem>

#include <windows.h>

#include <gtest/gtest.h>

#include "engine/atomic_file.h"
#include "runtime/errors.h"
#include "tests/support/test_support.h"
#include "tests/support/windows/held_file.h"

namespace fotoschlank {
namespace {

// Framed by JPEG's start and end markers but not a decodable picture; the tests here compare bytes
// only.
const std::vector<std::uint8_t> kBytes = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
// rw-r--r--, as most photos have.
const platform::FilePermissions kUsualPermissions{0644};

TEST(OutputFolder_Write, CreatesAVisibleFileWithNothingElseBesideIt)
{
    test::TempFolder dir;
    writeFileAtomically(dir.file("klein_a.jpg"), kBytes.data(), kBytes.size(), kUsualPermissions);
    EXPECT_EQ(test::readBytes(dir.file("klein_a.jpg")), kBytes);
    // The listing also covers hidden files, so a temporary left behind would show up here.
    EXPECT_EQ(test::namesIn(test::pathText(dir.path())), std::vector<std::string>{"klein_a.jpg"});
    // The temporary was hidden; the output is not, and not read-only either.
    EXPECT_EQ(test::attributesOf(dir.file("klein_a.jpg")) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), 0u);
}

TEST(OutputFolder_Write, ReplacesAnExistingFileAndCopiesNeverTakeTheReadOnlyAttribute)
{
    test::TempFolder dir;
    // The old file is far longer than the new content, so remains of it would show if it were
    // overwritten in place without being shortened.
    test::writeBytes(dir.file("klein_a.jpg"), std::vector<std::uint8_t>(5000, 7));
    test::writeBytes(dir.file("a.jpg"), kBytes);
    ASSERT_TRUE(::SetFileAttributesW(test::fsPath(dir.file("a.jpg")).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(copyFileAtomically(dir.file("a.jpg"), dir.file("klein_a.jpg")), kBytes.size());
    EXPECT_EQ(test::readBytes(dir.file("klein_a.jpg")), kBytes);
    // A later run must be able to replace the copy.
    EXPECT_EQ(test::attributesOf(dir.file("klein_a.jpg")) & FILE_ATTRIBUTE_READONLY, 0u);
    // The second copy meets the output of the first, which fails if the source's read-only
    // attribute has been carried over.
    EXPECT_EQ(copyFileAtomically(dir.file("a.jpg"), dir.file("klein_a.jpg")), kBytes.size());
    ::SetFileAttributesW(test::fsPath(dir.file("a.jpg")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(OutputFolder_Write, FailuresNameTheFileInGermanAndLeaveNoTemporary)
{
    test::TempFolder dir;
    // The subfolder is never created, so the write already fails at its temporary.
    const std::string missing = dir.file("Komprimiert\\klein_a.jpg");
    EXPECT_EQ(test::messageOf<EFCreateError>(
                  [&] { writeFileAtomically(missing, kBytes.data(), kBytes.size(), kUsualPermissions); }),
              "Datei \"" + missing +
                  "\" kann nicht erstellt werden. Das System kann den angegebenen Pfad nicht finden");
    // A folder in the target's place.
    ASSERT_TRUE(std::filesystem::create_directory(test::fsPath(dir.file("klein_b.jpg"))));
    // Here the folder to write in exists, but a file cannot be renamed over a folder, so the
    // failure comes after the temporary was written.
    EXPECT_EQ(test::messageOf<EFCreateError>([&] {
                  writeFileAtomically(dir.file("klein_b.jpg"), kBytes.data(), kBytes.size(), kUsualPermissions);
              }),
              "Datei \"" + dir.file("klein_b.jpg") + "\" kann nicht erstellt werden. Zugriff verweigert");
    // Only the folder set up above remains, so the failed rename has removed its temporary.
    EXPECT_EQ(test::namesIn(test::pathText(dir.path())), std::vector<std::string>{"klein_b.jpg"});
}

TEST(OutputFolder_Write, NamesInEveryScriptAndBeyondMaxPath)
{
    test::TempFolder dir;
    std::string deep = test::pathText(dir.path());
    for (int i = 0; i < 8; ++i) {
        // Each level adds 42 characters, so eight levels add 336 and exceed the classic MAX_PATH
        // of 260 on their own.
        deep += "\\Ein Ordner mit einem recht langen Namen " + std::to_string(i);
        ASSERT_TRUE(std::filesystem::create_directory(test::fsPath(deep)));
    }
    // The names cover umlauts, Japanese, a character that takes a surrogate pair in UTF-16, and
    // "aux", which is a reserved device name only when it stands alone.
    for (const std::string& target :
         {dir.file("klein_Grüße.jpg"), dir.file("klein_東京.jpg"), dir.file("klein_\xF0\x9F\x93\xB7.jpg"),
          dir.file("klein_aux.jpg"), deep + "\\klein_Straße.jpg"}) {
        SCOPED_TRACE(target);
        writeFileAtomically(target, kBytes.data(), kBytes.size(), kUsualPermissions);
        EXPECT_EQ(test::readBytes(target), kBytes);
        // Copying the file just written puts the same name through the reading side as well.
        EXPECT_EQ(copyFileAtomically(target, target + ".kopie"), kBytes.size());
    }
    EXPECT_EQ(test::namesIn(deep), (std::vector<std::string>{"klein_Straße.jpg", "klein_Straße.jpg.kopie"}));
}

TEST(OutputFolder_Folder, TheOpenFolderCannotBeRenamedOrRemovedDuringTheRun)
{
    test::TempFolder dir;
    const std::string folder = dir.file("Komprimiert");
    ASSERT_TRUE(std::filesystem::create_directory(test::fsPath(folder)));
    {
        // The inner block limits how long the folder is held; leaving it closes the folder.
        const auto open = OutputFolder::open(folder);
        ASSERT_TRUE(open);
        EXPECT_FALSE(::MoveFileExW(test::fsPath(folder).c_str(), test::fsPath(dir.file("alt")).c_str(), 0));
        EXPECT_FALSE(::RemoveDirectoryW(test::fsPath(folder).c_str()));
        // Holding the folder must keep others from moving it without hindering the run's own
        // writes.
        writeFileAtomically(*open, "klein_a.jpg", kBytes.data(), kBytes.size(), kUsualPermissions);
    }
    EXPECT_EQ(test::namesIn(folder), std::vector<std::string>{"klein_a.jpg"});
    // Once closed, the stop's clean-up may remove it.
    ASSERT_TRUE(::DeleteFileW(test::fsPath(folder + "\\klein_a.jpg").c_str()));
    // RemoveDirectoryW takes only empty folders, so the output was deleted first; what is tested
    // is that no handle still blocks the removal.
    EXPECT_TRUE(::RemoveDirectoryW(test::fsPath(folder).c_str()));
}

TEST(OutputFolder_Folder, SameFolderHoweverItIsSpelled)
{
    test::TempFolder dir;
    ASSERT_TRUE(std::filesystem::create_directory(test::fsPath(dir.file("anderswo"))));
    const auto here = OutputFolder::open(test::pathText(dir.path()));
    const auto there = OutputFolder::open(dir.file("anderswo"));
    ASSERT_TRUE(here && there);
    EXPECT_TRUE(here->isSameFolderAs(test::pathText(dir.path())));
    // This path goes down into the subfolder and back up, so comparing the texts would not be
    // enough.
    EXPECT_TRUE(here->isSameFolderAs(dir.file("anderswo\\..")));
    EXPECT_TRUE(here->isSameFolderAs(dir.file(".")));
    std::string slashes = dir.file("anderswo");
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    EXPECT_TRUE(there->isSameFolderAs(slashes));
    EXPECT_FALSE(there->isSameFolderAs(test::pathText(dir.path())));
    // Opening gives an empty result, not an exception, for a missing folder and, below, for a
    // plain file.
    EXPECT_FALSE(OutputFolder::open(dir.file("fehlt")));
    test::writeBytes(dir.file("datei"), kBytes);
    EXPECT_FALSE(OutputFolder::open(dir.file("datei")));
}

TEST(OutputFolder_Temporaries, OnlyThoseWhoseWriterIsGoneAreRemoved)
{
    test::TempFolder dir;
    for (const char* name : {".fotoschlank-1.tmp", ".fotoschlank-2.tmp", ".fotoschlank-3.txt", "klein_a.jpg"})
        test::writeBytes(dir.file(name), kBytes);
    // Another run still writing holds its file, shared for nothing but the rename.
    const test::HeldFile writer(dir.file(".fotoschlank-2.tmp"), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE);
    // Without the hold, the second temporary would count as abandoned and the test would prove
    // nothing.
    ASSERT_TRUE(writer.held());
    ASSERT_TRUE(std::filesystem::create_directory(test::fsPath(dir.file(".fotoschlank-4.tmp"))));

    const auto folder = OutputFolder::open(test::pathText(dir.path()));
    ASSERT_TRUE(folder);
    // Only the first file goes: the second is held, the third has another extension, the fourth is
    // a folder, and the last is an ordinary output.
    EXPECT_EQ(folder->removeAbandonedTemporaries(), 1);
    EXPECT_EQ(
        test::namesIn(test::pathText(dir.path())),
        (std::vector<std::string>{".fotoschlank-2.tmp", ".fotoschlank-3.txt", ".fotoschlank-4.tmp", "klein_a.jpg"}));
}

}  // namespace
}  // namespace fotoschlank
