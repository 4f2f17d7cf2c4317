// Sources and targets as only POSIX systems have them: pipes, permission
// bits, symbolic links, times in nanoseconds.
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/atomic_file.h"
#include "engine/file_time.h"
#include "engine/shrink.h"
#include "runtime/errors.h"
#include "tests/support/output_place.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

TEST(ShrinkFile_Sources, PipeNamedJpgIsRefusedAtOnce)
{
    test::TempFolder dir;
    // Nobody opens this pipe for writing, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(dir.file("rohr.jpg").c_str(), 0644), 0);
    // No regular file: refused when measured, like a folder, without waiting.
    EXPECT_EQ(test::messageOf<EInOutError>([&] {
                  test::shrinkTo(dir.file("rohr.jpg"), dir.file("klein_rohr.jpg"), Settings{1024, 200000});
              }),
              "Dateizugriff verweigert");
    EXPECT_FALSE(test::exists(dir.file("klein_rohr.jpg")));
}

TEST(ShrinkFile_Sources, ReadOnlySourceIsShrunkAndNoSourceChanges)
{
    test::TempFolder dir;
    std::filesystem::copy_file(test::testdata("edge/eo_Portrait_6.jpg"), dir.file("nur_lesen.jpg"));
    std::filesystem::copy_file(test::testdata("edge/ljt_testorig.jpg"), dir.file("klein_genug.jpg"));
    // The bits are taken away only after copying, and before the hashes, so that everything from
    // here on works with read-only sources.
    ASSERT_EQ(::chmod(dir.file("nur_lesen.jpg").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.file("klein_genug.jpg").c_str(), 0444), 0);
    const std::string before1 = test::sha256(dir.file("nur_lesen.jpg"));
    const std::string before2 = test::sha256(dir.file("klein_genug.jpg"));

    const ShrinkResult r =
        test::shrinkTo(dir.file("nur_lesen.jpg"), dir.file("klein_nur_lesen.jpg"), Settings{1024, 200000});
    EXPECT_TRUE(r.reencoded);
    // The picture is upright: its height is brought to the limit of 1024 and the width follows
    // from the proportions.
    EXPECT_EQ(r.width, 682);
    EXPECT_EQ(r.height, 1024);
    const ShrinkResult c =
        test::shrinkTo(dir.file("klein_genug.jpg"), dir.file("klein_klein_genug.jpg"), Settings{1024, 200000});
    // This source already fits both the edge length and the 200000 bytes, so it is copied; the
    // hash of the output below must therefore equal that of the source.
    EXPECT_FALSE(c.reencoded);

    EXPECT_EQ(test::sha256(dir.file("nur_lesen.jpg")), before1);
    EXPECT_EQ(test::sha256(dir.file("klein_genug.jpg")), before2);
    EXPECT_EQ(test::sha256(dir.file("klein_klein_genug.jpg")), before2);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("nur_lesen.jpg").c_str(), &st), 0);
    // st_mode also holds the file type, which the mask removes before the permission bits are
    // compared.
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(ShrinkFile_Target, ExistingFileAndLinkAreReplacedInBothBranches)
{
    test::TempFolder dir;
    const std::string photo = test::testdata("edge/ljt_testorig.jpg");
    // The same photo takes both ways: it fits into 200000 bytes but not into 1000.
    for (const std::int64_t targetBytes : {200000, 1000}) {  // copy, then re-encode
        SCOPED_TRACE(targetBytes);
        test::writeBytes(dir.file("alt"), std::vector<std::uint8_t>(100000, 9));
        // Old content of a known length: if a shorter output were merely written over it, the rest
        // would stay and the size check below would fail.
        test::writeBytes(dir.file("klein_datei.jpg"), std::vector<std::uint8_t>(100000, 9));
        // In the second round this name holds the regular file written by the first, and symlink()
        // fails on an existing name. In the first round there is nothing to remove, which is no
        // error.
        std::filesystem::remove(dir.file("klein_link.jpg"));
        ASSERT_EQ(::symlink(dir.file("alt").c_str(), dir.file("klein_link.jpg").c_str()), 0);

        const ShrinkResult a = test::shrinkTo(photo, dir.file("klein_datei.jpg"), Settings{1024, targetBytes});
        const ShrinkResult b = test::shrinkTo(photo, dir.file("klein_link.jpg"), Settings{1024, targetBytes});
        EXPECT_EQ(test::readBytes(dir.file("klein_datei.jpg")).size(), a.bytes);
        // Both targets get the same photo and settings, so replacing a link must give the same
        // bytes as replacing a file.
        EXPECT_TRUE(
            test::sameBytes(test::readBytes(dir.file("klein_link.jpg")), test::readBytes(dir.file("klein_datei.jpg"))));
        // symlink_status looks at the name itself. Asking is_regular_file for the path directly
        // would follow a link that was still there and pass.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.file("klein_link.jpg"))));
        // The file the link led to keeps its bytes: the link is replaced, not written through.
        EXPECT_EQ(test::readBytes(dir.file("alt")), std::vector<std::uint8_t>(100000, 9));
        EXPECT_EQ(a.reencoded, b.reencoded);
    }
}

// Reports a failed stat as a test failure and then returns a zero time, since ASSERT_EQ cannot be
// used in a function that returns a value.
FileTime modificationTimeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

TEST(ShrinkFile_Times, CopiesKeepTheSourcesModificationTimeReencodedOutputsOnlyWithMetadata)
{
    test::TempFolder dir;
    const std::string source = dir.file("foto.jpg");  // 64 kB
    test::writeBytes(source, test::readBytes(test::testdata("metadata/iphone-mm.jpg")));
    // Access time first, then modification time. The fraction of 417 milliseconds shows whether a
    // copy loses anything below the full second.
    const struct timespec taken[2] = {{1348960285, 417000000}, {1348960285, 417000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), taken, 0), 0);
    const FileTime sourceTime{1348960285, 417000000};
    // Makes sure that the file system of the test folder stores the fraction; otherwise the
    // comparisons below would say nothing about shrinkTo.
    ASSERT_EQ(modificationTimeOf(source), sourceTime);

    // The time is expected to stay for both copies, and for new encodings in each listed mode
    // except None.
    const struct {
        const char* what;
        std::int64_t targetBytes;
        MetadataMode mode;
        bool keepsTime;
    } cases[] = {
        {"kopie", 100000, MetadataMode::None, true},
        {"kopie-ohne-gps", 100000, MetadataMode::WithoutLocation, true},
        {"neu", 20000, MetadataMode::None, false},
        {"neu-datum", 20000, MetadataMode::DateAndCamera, true},
        {"neu-ohne-gps", 20000, MetadataMode::WithoutLocation, true},
    };
    for (const auto& c : cases) {
        const std::string out = dir.file(std::string("klein_") + c.what + ".jpg");
        const ShrinkResult r = test::shrinkTo(source, out, Settings{1024, c.targetBytes, c.mode});
        // 64000 stands for the size of the source: a target of 100000 leaves room for a copy,
        // 20000 forces a new encoding.
        EXPECT_EQ(r.reencoded, c.targetBytes < 64000) << c.what;
        EXPECT_EQ(modificationTimeOf(out) == sourceTime, c.keepsTime) << c.what;
    }
    EXPECT_EQ(modificationTimeOf(source), sourceTime);  // read only
}

TEST(ShrinkFile_Target, ACopyKnowsItsFrameSizeWhenItsFolderWasMovedAndReplacedByALink)
{
    // The frame size of a copy comes from the bytes written, not from a path
    // that may lead elsewhere by then: here to a folder with another JPEG of
    // the same name.
    for (MetadataMode metadata : {MetadataMode::None, MetadataMode::WithoutLocation}) {
        // A new folder for each mode, because the renaming and the link below use up the names.
        test::TempFolder dir;
        std::filesystem::create_directory(dir.file("Komprimiert"));
        std::filesystem::create_directory(dir.file("anderswo"));
        std::filesystem::copy_file(test::testdata("metadata/iphone-mm.jpg"), dir.file("foto.jpg"));
        std::filesystem::copy_file(test::testdata("edge/ljt_testorig.jpg"), dir.file("anderswo/klein_foto.jpg"));
        // Opened before the renaming: from here on the object has to stand for the directory
        // itself, wherever its path leads later.
        const auto folder = OutputFolder::open(dir.file("Komprimiert"));
        ASSERT_TRUE(folder);
        std::filesystem::rename(dir.file("Komprimiert"), dir.file("verschoben"));
        // The old path now leads to the folder with the other JPEG, so anything that still goes by
        // the path meets the wrong picture.
        std::filesystem::create_directory_symlink(dir.file("anderswo"), dir.file("Komprimiert"));

        Settings settings{1024, 200000};
        settings.metadata = metadata;
        const ShrinkResult r = shrinkFile(dir.file("foto.jpg"), *folder, "klein_foto.jpg", settings);
        EXPECT_FALSE(r.reencoded);
        EXPECT_EQ(r.copiedFrame, (PictureSize{300, 450}));
        // The output has arrived in the moved folder, under its new path.
        EXPECT_EQ(readJpegFrameSize(dir.file("verschoben/klein_foto.jpg")), (PictureSize{300, 450}));
    }
}

}  // namespace
}  // namespace fotoschlank
