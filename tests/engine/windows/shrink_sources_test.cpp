// Sources as Windows has them: read-only and hidden files are shrunk and
// stay as they were; the outputs are ordinary files.
#include <filesystem>

#include <windows.h>

#include <gtest/gtest.h>

#include "engine/shrink.h"
#include "runtime/errors.h"
#include "tests/support/output_place.h"
#include "tests/support/test_support.h"
#include "tests/support/windows/held_file.h"

namespace fotoschlank {
namespace {

// Covers both ways an output comes about, with the same settings: one source is re-encoded, the
// other goes out byte for byte. Each could disturb a protected source or hand its attributes on to
// the output in its own way.
TEST(ShrinkFile_Sources, ReadOnlyAndHiddenSourcesAreShrunkAndNoSourceChanges)
{
    test::TempFolder dir;
    const std::string reencoded = dir.file("nur_lesen.jpg");
    const std::string copied = dir.file("versteckt.jpg");
    std::filesystem::copy_file(test::fsPath(test::testdata("edge/eo_Portrait_6.jpg")), test::fsPath(reencoded));
    std::filesystem::copy_file(test::fsPath(test::testdata("edge/ljt_testorig.jpg")), test::fsPath(copied));
    // Set only after the copies exist; the hashes below are then taken from files already
    // protected.
    ASSERT_TRUE(::SetFileAttributesW(test::fsPath(reencoded).c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::SetFileAttributesW(test::fsPath(copied).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    const std::string before1 = test::sha256(reencoded);
    const std::string before2 = test::sha256(copied);

    const ShrinkResult r = test::shrinkTo(reencoded, dir.file("klein_nur_lesen.jpg"), Settings{1024, 200000});
    EXPECT_TRUE(r.reencoded);
    // The limit of 1024 pixels binds the longer side, here the height; the width follows from the
    // proportions.
    EXPECT_EQ(r.width, 682);
    EXPECT_EQ(r.height, 1024);
    const ShrinkResult c = test::shrinkTo(copied, dir.file("klein_versteckt.jpg"), Settings{1024, 200000});
    EXPECT_FALSE(c.reencoded);

    EXPECT_EQ(test::sha256(reencoded), before1);
    EXPECT_EQ(test::sha256(copied), before2);
    // Equal hashes show that the output is an exact copy, not merely that no re-encoding was
    // reported.
    EXPECT_EQ(test::sha256(dir.file("klein_versteckt.jpg")), before2);
    // Masked, because the file system may set other bits, such as the archive bit.
    EXPECT_EQ(test::attributesOf(reencoded) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(test::attributesOf(copied) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN});
    for (const char* output : {"klein_nur_lesen.jpg", "klein_versteckt.jpg"})
        EXPECT_EQ(test::attributesOf(dir.file(output)) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u)
            << output;
    // Windows refuses a plain delete of a read-only file, so the attributes are cleared while the
    // folder still exists.
    for (const std::string& source : {reencoded, copied})
        ::SetFileAttributesW(test::fsPath(source).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ShrinkFile_Sources, ASourceHeldForWritingFailsAloneAndStaysUntouched)
{
    test::TempFolder dir;
    const std::string source = dir.file("offen.jpg");
    std::filesystem::copy_file(test::fsPath(test::testdata("edge/eo_Portrait_6.jpg")), test::fsPath(source));
    const std::string before = test::sha256(source);
    {
        // This handle shares both reading and writing, yet the shrink fails: Windows checks
        // sharing both ways, and the shrink's own open does not tolerate an existing writer.
        const test::HeldFile editor(source, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(editor.held());
        EXPECT_EQ(test::messageOf<EInOutError>([&] {
                      test::shrinkTo(source, dir.file("klein_offen.jpg"), Settings{1024, 200000});
                  }),
                  "E/A-Fehler 32: Die Datei wird von einem anderen Prozess verwendet");
        // The failure must not leave even an empty or partial output behind.
        EXPECT_FALSE(test::exists(dir.file("klein_offen.jpg")));
    }
    EXPECT_EQ(test::sha256(source), before);
    // Once the other program lets go, the file is shrunk.
    EXPECT_TRUE(test::shrinkTo(source, dir.file("klein_offen.jpg"), Settings{1024, 200000}).reencoded);
}

}  // namespace
}  // namespace fotoschlank
