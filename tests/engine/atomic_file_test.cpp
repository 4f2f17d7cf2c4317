/*
 * Checks atomic writing and copying on a real POSIX file system. Each test works in a temporary
 * folder of its own and compares the target's bytes, the exact German error text or the folder's
 * listing from entriesOf, in which a forgotten temporary file would show up. The failures are
 * provoked in ways that stop root as well. Tests that change process-wide settings put them back
 * themselves.
 */
#include "engine/atomic_file.h"

#include <algorithm>
#include <csignal>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

// Names with a leading dot are included, so a hidden temporary file is found as well. The names
// are sorted because readdir promises no order. A folder that cannot be opened gives the same
// empty list as an empty folder.
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::uint8_t> kBytes = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};

TEST(AtomicFile_Write, CreatesTheFileWithNothingElseBesideIt)
{
    test::TempFolder dir;
    writeFileAtomically(dir.file("klein_a.jpg"), kBytes.data(), kBytes.size());
    EXPECT_EQ(test::readBytes(dir.file("klein_a.jpg")), kBytes);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"klein_a.jpg"});
}

TEST(AtomicFile_Write, ReplacesAnExistingFileAndALinkWithoutWritingThroughIt)
{
    test::TempFolder dir;
    // The old content is much longer than kBytes, so writing over it without shortening the file
    // would leave a tail that the comparison finds.
    test::writeBytes(dir.file("klein_a.jpg"), std::vector<std::uint8_t>(5000, 7));
    writeFileAtomically(dir.file("klein_a.jpg"), kBytes.data(), kBytes.size());
    EXPECT_EQ(test::readBytes(dir.file("klein_a.jpg")), kBytes);  // replaced, not overwritten in place

    test::writeBytes(dir.file("elsewhere"), {'k', 'e', 'e', 'p'});
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("klein_b.jpg").c_str()), 0);
    writeFileAtomically(dir.file("klein_b.jpg"), kBytes.data(), kBytes.size());
    EXPECT_EQ(test::readBytes(dir.file("elsewhere")), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    struct stat st {};
    // lstat looks at the entry itself; stat would follow a link and see a regular file even if the
    // link were still there.
    ASSERT_EQ(::lstat(dir.file("klein_b.jpg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(test::readBytes(dir.file("klein_b.jpg")), kBytes);
}

TEST(AtomicFile_Write, MissingFolderCannotBeCreated)
{
    // Works as root too, unlike a folder without write permission.
    test::TempFolder dir;
    // The folder "Komprimiert" is never made, and the empty listing at the end shows that the
    // failed call has not created it either.
    const std::string ziel = dir.file("Komprimiert/klein_a.jpg");
    try {
        writeFileAtomically(ziel, kBytes.data(), kBytes.size());
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Datei \"" + ziel +
                      "\" kann nicht erstellt werden. Das System kann den angegebenen Pfad nicht finden");
    }
    EXPECT_TRUE(entriesOf(dir.path()).empty());
}

TEST(AtomicFile_Write, FolderInTheWayLeavesNoTemporaryFile)
{
    test::TempFolder dir;
    ASSERT_EQ(::mkdir(dir.file("klein_a.jpg").c_str(), 0755), 0);
    // A file cannot be renamed over a folder, and the entry inside also keeps the folder from
    // being removed as an empty one.
    test::writeBytes(dir.file("klein_a.jpg/inside"), {1});
    try {
        writeFileAtomically(dir.file("klein_a.jpg"), kBytes.data(), kBytes.size());
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Datei \"" + dir.file("klein_a.jpg") + "\" kann nicht erstellt werden. Zugriff verweigert");
    }
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"klein_a.jpg"});
}

TEST(AtomicFile_Write, ShortWriteIsAStreamErrorAndLeavesNothing)
{
    // A file size limit stops the write short, for root as for anyone.
    test::TempFolder dir;
    test::writeBytes(dir.file("klein_a.jpg"), {'o', 'l', 'd'});
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a file passes the limit. Ignored, it lets the write
    // fail with an error that can be reported.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, to 1000 of the 5000 bytes. The hard limit stays, so the old
    // value can be restored without privileges.
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<std::uint8_t> big(5000, 1);
    try {
        writeFileAtomically(dir.file("klein_a.jpg"), big.data(), big.size());
        // Not FAIL(), which would return at once and leave the size limit and the signal setting
        // in force for later tests.
        ADD_FAILURE();
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream-Schreibfehler");
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // Both are checked: no partial file remains, and the earlier output still has its old content.
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"klein_a.jpg"});
    EXPECT_EQ(test::readBytes(dir.file("klein_a.jpg")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

TEST(AtomicFile_Write, ModeIs0644UnderTheUmask)
{
    test::TempFolder dir;
    // The umask takes bits away from the requested mode: 0644 without 027 is 0640. It holds for
    // the whole process and is put back right after the write.
    const mode_t old = ::umask(027);
    writeFileAtomically(dir.file("klein_a.jpg"), kBytes.data(), kBytes.size());
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("klein_a.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFile_Copy, CopiesTheBytes)
{
    test::TempFolder dir;
    // 3 MiB, so that a copy done in blocks of ordinary size needs many of them.
    std::vector<std::uint8_t> bytes(3 << 20);
    // The pattern starts 0, 2, 4, 7, 9 and repeats every 768 bytes. Block sizes such as 4096 are
    // no multiple of that, so a block written twice or in the wrong place changes the bytes.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 / 3);
    test::writeBytes(dir.file("a.jpg"), bytes);
    EXPECT_EQ(copyFileAtomically(dir.file("a.jpg"), dir.file("klein_a.jpg")), bytes.size());
    EXPECT_TRUE(test::sameBytes(test::readBytes(dir.file("klein_a.jpg")), bytes));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"a.jpg", "klein_a.jpg"}));
}

TEST(AtomicFile_Copy, UnreadableSourceCannotBeOpened)
{
    test::TempFolder dir;
    try {
        // The source does not exist. The error must name the source and not the target, and the
        // empty listing shows that no target was begun.
        copyFileAtomically(dir.file("weg.jpg"), dir.file("klein_weg.jpg"));
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Datei " + dir.file("weg.jpg") +
                      " kann nicht geöffnet werden. Das System kann den angegebenen Pfad nicht finden");
    }
    EXPECT_TRUE(entriesOf(dir.path()).empty());
}

}  // namespace
}  // namespace fotoschlank
