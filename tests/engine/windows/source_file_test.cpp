// Sources the Windows way: names in any script and beyond MAX_PATH, names
// that Windows reserves for devices, and files that another program holds.
#include "engine/source_file.h"

#include <filesystem>

#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "tests/support/test_support.h"
#include "tests/support/windows/held_file.h"

namespace fotoschlank {
namespace {

std::vector<std::uint8_t> someBytes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    return bytes;
}

// A folder nested so deep that its files' paths exceed MAX_PATH (260).
std::string deepFolder(const test::TempFolder& dir)
{
    std::string folder = test::pathText(dir.path());
    for (int i = 0; i < 8; ++i) {
        folder += "\\Ein Ordner mit einem recht langen Namen " + std::to_string(i);
        std::filesystem::create_directory(test::fsPath(folder));
    }
    return folder;
}

TEST(SourceFile_Names, EveryScriptAndLongPathsAreRead)
{
    test::TempFolder dir;
    const std::string deep = deepFolder(dir);
    ASSERT_GT(deep.size(), 300u);
    const auto bytes = someBytes(70000);
    // Latin-1 and beyond the ANSI code page, a character outside the BMP
    // (a surrogate pair), and names Windows reserves for devices (which only
    // the \\?\ form can create).
    for (const std::string& path :
         {dir.file("Grüße aus Köln.jpg"), dir.file("Ελλάδα ταξίδι.jpg"), dir.file("東京タワー.jpg"),
          dir.file("Urlaub \xF0\x9F\x93\xB7.jpg"), deep + "\\Bild mit ß.jpg", dir.file("con.jpg"), dir.file("aux")}) {
        SCOPED_TRACE(path);
        test::writeBytes("\\\\?\\" + path, bytes);
        EXPECT_EQ(measureSourceFile(path), bytes.size());
        SourceFile source(path, SourceFile::Purpose::Decode);
        EXPECT_TRUE(source.readAll() == bytes);
    }
}

TEST(SourceFile_Held, AFileOpenForWritingElsewhereIsASharingViolationAtOnce)
{
    test::TempFolder dir;
    const std::string path = dir.file("in Arbeit.jpg");
    test::writeBytes(path, someBytes(5000));
    {
        // An editor that writes it and lets others read along.
        const test::HeldFile editor(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(editor.held());
        EXPECT_EQ(test::messageOf<EInOutError>([&] { measureSourceFile(path); }),
                  "E/A-Fehler 32: Die Datei wird von einem anderen Prozess verwendet");
        EXPECT_EQ(test::messageOf<EFOpenError>([&] { SourceFile source(path, SourceFile::Purpose::Copy); }),
                  "Datei " + path + " kann nicht geöffnet werden. Die Datei wird von einem anderen Prozess verwendet");
    }
    {
        // A viewer that only reads does not stand in the way.
        const test::HeldFile viewer(path, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(viewer.held());
        EXPECT_EQ(measureSourceFile(path), 5000u);
    }
    EXPECT_EQ(test::readBytes(path), someBytes(5000));
}

TEST(SourceFile_Kinds, FoldersAreRefusedAsAccessDenied)
{
    test::TempFolder dir;
    ASSERT_TRUE(std::filesystem::create_directory(test::fsPath(dir.file("Urlaub.jpg"))));
    EXPECT_EQ(test::messageOf<EInOutError>([&] { measureSourceFile(dir.file("Urlaub.jpg")); }),
              "Dateizugriff verweigert");
    EXPECT_EQ(test::messageOf<EInOutError>([&] { measureSourceFile(dir.file("fehlt.jpg")); }), "Datei nicht gefunden");
    EXPECT_EQ(
        test::messageOf<EFOpenError>([&] { SourceFile source(dir.file("Urlaub.jpg"), SourceFile::Purpose::Copy); }),
        "Datei " + dir.file("Urlaub.jpg") + " kann nicht geöffnet werden. Zugriff verweigert");
}

TEST(SourceFile_Read, ReadOnlyAndHiddenFilesAreReadAndKeepTheirAttributes)
{
    test::TempFolder dir;
    const std::string path = dir.file("a.jpg");
    test::writeBytes(path, someBytes(3000));
    const DWORD attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    ASSERT_TRUE(::SetFileAttributesW(test::fsPath(path).c_str(), attributes));
    SourceFile source(path, SourceFile::Purpose::Decode);
    EXPECT_EQ(source.permissions().bits, 0444u);
    EXPECT_TRUE(source.readAll() == someBytes(3000));
    EXPECT_EQ(test::attributesOf(path) & attributes, attributes);
    ::SetFileAttributesW(test::fsPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace fotoschlank
