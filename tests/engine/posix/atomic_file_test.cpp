/*
 * Exercises the writing and copying of output files on a real file system: a complete file appears
 * under its name, or an exception comes and the folder is as before. Files go to a path or into an
 * OutputFolder opened beforehand, and a folder can hand the last step, putting the file in place,
 * to DeferredCommits, whose waitFor reports that file's failure. Most tests end by listing the
 * folder, so that a leftover temporary file fails them. Some change limits or the umask of the
 * whole process and must put them back.
 */
#include "engine/atomic_file.h"

#include <algorithm>
#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/native_handle.h"
#include "platform/open_files.h"
#include "runtime/errors.h"
#include "tests/support/bindfs_view.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

using FileDescriptor = platform::NativeHandle;

// Names starting with a dot are listed too, which is what makes leftover temporary files visible.
// The list is sorted by bytes, as readdir has no fixed order, so capitals come before small
// letters. A folder that cannot be opened gives an empty list, like an empty one.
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
// rw-r--r--, as most photos have.
const platform::FilePermissions kUsualPermissions{0644};

TEST(AtomicFile_Write, CreatesTheFileWithNothingElseBesideIt)
{
    test::TempFolder dir;
    writeFileAtomically(dir.file("klein_a.jpg"), kBytes.data(), kBytes.size(), kUsualPermissions);
    EXPECT_EQ(test::readBytes(dir.file("klein_a.jpg")), kBytes);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"klein_a.jpg"});
}

TEST(AtomicFile_Write, ReplacesAnExistingFileAndALinkWithoutWritingThroughIt)
{
    test::TempFolder dir;
    // Longer than the new content, so bytes of the old file left at the end would show.
    test::writeBytes(dir.file("klein_a.jpg"), std::vector<std::uint8_t>(5000, 7));
    writeFileAtomically(dir.file("klein_a.jpg"), kBytes.data(), kBytes.size(), kUsualPermissions);
    EXPECT_EQ(test::readBytes(dir.file("klein_a.jpg")), kBytes);  // replaced, not overwritten in place

    test::writeBytes(dir.file("elsewhere"), {'k', 'e', 'e', 'p'});
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("klein_b.jpg").c_str()), 0);
    writeFileAtomically(dir.file("klein_b.jpg"), kBytes.data(), kBytes.size(), kUsualPermissions);
    EXPECT_EQ(test::readBytes(dir.file("elsewhere")), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    struct stat st {};
    // lstat looks at the name itself and does not follow a link: the link must have been replaced
    // by a regular file.
    ASSERT_EQ(::lstat(dir.file("klein_b.jpg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(test::readBytes(dir.file("klein_b.jpg")), kBytes);
}

TEST(AtomicFile_Write, MissingFolderCannotBeCreated)
{
    // Works as root too, unlike a folder without write permission.
    test::TempFolder dir;
    const std::string target = dir.file("Komprimiert/klein_a.jpg");
    try {
        writeFileAtomically(target, kBytes.data(), kBytes.size(), kUsualPermissions);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Datei \"" + target +
                      "\" kann nicht erstellt werden. Das System kann den angegebenen Pfad nicht finden");
    }
    // The missing folder is not created along the way either.
    EXPECT_TRUE(entriesOf(dir.path()).empty());
}

TEST(AtomicFile_Write, FolderInTheWayLeavesNoTemporaryFile)
{
    test::TempFolder dir;
    // A folder that holds a file cannot be replaced by a file, so the failure comes at the last
    // step, when the data is already written.
    ASSERT_EQ(::mkdir(dir.file("klein_a.jpg").c_str(), 0755), 0);
    test::writeBytes(dir.file("klein_a.jpg/inside"), {1});
    try {
        writeFileAtomically(dir.file("klein_a.jpg"), kBytes.data(), kBytes.size(), kUsualPermissions);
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
    // By default the signal for an exceeded file size ends the process. Ignored, it lets the write
    // fail with an error that the code can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit goes down. The hard one stays, so that the process may raise the soft
    // one again without being root.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<std::uint8_t> big(5000, 1);
    try {
        writeFileAtomically(dir.file("klein_a.jpg"), big.data(), big.size(), kUsualPermissions);
        // Does not leave the function, unlike FAIL, so the limit and the signal handler below are
        // restored even if no exception comes.
        ADD_FAILURE();
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream-Schreibfehler");
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"klein_a.jpg"});
    // The old file is still whole: the new one would have taken its place only once complete.
    EXPECT_EQ(test::readBytes(dir.file("klein_a.jpg")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// Looks at the entry itself, not at a link's target, and keeps the permission bits along with
// setuid, setgid and sticky; the file type is masked out. EXPECT is used since ASSERT needs a
// function that returns void.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// An output is never more open than its source: the source's bits under the umask.
TEST(AtomicFile_Deferred, AnOutputIsNamedOnlyOnceInPlaceAndWaitingTellsItsFailure)
{
    test::TempFolder dir;
    auto folder = OutputFolder::open(dir.path().string());
    ASSERT_TRUE(folder);
    // A folder with content takes the name of the second output, so putting that one in place must
    // fail.
    ASSERT_EQ(::mkdir(dir.file("klein_b.jpg").c_str(), 0755), 0);
    test::writeBytes(dir.file("klein_b.jpg/inside"), {1});
    {
        DeferredCommits commits(1);
        // Has to come before the writes: from here on they return before their file is in place.
        folder->deferCommitsTo(commits);
        writeFileAtomically(*folder, "klein_a.jpg", kBytes.data(), kBytes.size(), kUsualPermissions);
        // Put in place only afterwards: its failure is not the writing's.
        writeFileAtomically(*folder, "klein_b.jpg", kBytes.data(), kBytes.size(), kUsualPermissions);
        writeFileAtomically(*folder, "klein_c.jpg", kBytes.data(), kBytes.size(), kUsualPermissions);

        // Only after this may the file be looked for under its name; before, it may or may not be
        // there.
        commits.waitFor("klein_a.jpg");
        EXPECT_EQ(test::readBytes(dir.file("klein_a.jpg")), kBytes);
        // The error comes out here, with the message that a direct write would give, and the third
        // output is not affected by it.
        EXPECT_EQ(test::messageOf<EFCreateError>([&] { commits.waitFor("klein_b.jpg"); }),
                  "Datei \"" + dir.file("klein_b.jpg") + "\" kann nicht erstellt werden. Zugriff verweigert");
        commits.waitFor("nie_geschrieben.jpg");  // nothing of that name: returns at once
        // klein_c.jpg is not waited for: going, the commits put it in place.
    }
    EXPECT_EQ(test::readBytes(dir.file("klein_c.jpg")), kBytes);
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"klein_a.jpg", "klein_b.jpg", "klein_c.jpg"}));
}

// Lowers the process's limit of open files so that exactly `free` more
// can be opened, as `ulimit -n` would; the old limit comes back on leaving.
class FreeDescriptors {
public:
    // Counts descriptor numbers from 0 up until `free` unused ones are found, and sets the limit
    // right after the last of them. With 0, 1, 2 and 5 open and 2 wanted, 3 and 4 are counted and
    // the limit is 5, so numbers up to 4 can be given out. Descriptor 5 stays usable, as the limit
    // only concerns new ones.
    explicit FreeDescriptors(int free)
    {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        rlim_t limit = 0;
        for (int seen = 0; seen < free; ++limit) {
            // Asking for the flags of a number that is not open fails, which changes nothing.
            if (::fcntl(static_cast<int>(limit), F_GETFD) == -1)
                ++seen;
        }
        rlimit lowered = old_;
        lowered.rlim_cur = limit;
        // A constructor cannot use ASSERT, so the result is kept for the test to check with set().
        set_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    // Runs on an early return from a failed ASSERT as well, so later tests do not inherit the low
    // limit.
    ~FreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &old_); }
    FreeDescriptors(const FreeDescriptors&) = delete;
    FreeDescriptors& operator=(const FreeDescriptors&) = delete;

    bool set() const { return set_; }

private:
    rlimit old_{};
    bool set_ = false;
};

TEST(AtomicFile_OpenFiles, TheFilesLeftBelowTheLimitAreCounted)
{
    for (const int free : {0, 1, 3}) {
        SCOPED_TRACE(free);
        std::vector<FileDescriptor> opened;
        {
            const FreeDescriptors limit(free);
            ASSERT_TRUE(limit.set());
            // The argument is how far to count. 100 is more than is free, so the true number comes
            // back.
            EXPECT_EQ(platform::openFilesLeft(100), free);
            // Here the cap is below the number free, and the cap is the answer: 2 with 3 free.
            EXPECT_EQ(platform::openFilesLeft(free > 0 ? free - 1 : 0), free > 0 ? free - 1 : 0) << "counted up to";
            for (int i = 0; i < free; ++i) {
                opened.emplace_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
                EXPECT_TRUE(opened.back().valid()) << i;
            }
            const FileDescriptor beyond(::open("/dev/null", O_RDONLY | O_CLOEXEC));
            // Saved at once, since the checks that follow may call functions that change errno.
            const int error = errno;
            EXPECT_FALSE(beyond.valid());
            EXPECT_EQ(error, EMFILE);
            EXPECT_EQ(platform::openFilesLeft(100), 0);
        }
    }
}

TEST(AtomicFile_Deferred, OutputsWaitingForTheirCommitHoldNoMoreFilesThanAllowed)
{
    // The writer holds the file it writes, the commits at most `mostOpen`
    // more; with no more free than that, every output is put in place.
    struct Case {
        int free;
        unsigned threads;
        std::size_t mostOpen;
    };
    // In each case `free` is mostOpen + 1: one descriptor for the file being written and the rest
    // for waiting outputs, so a single one too many makes an open fail.
    for (const Case c : {Case{1, 2, 0}, Case{2, 2, 1}, Case{4, 1, 3}, Case{4, 4, 3}}) {
        SCOPED_TRACE(std::to_string(c.free) + " free, " + std::to_string(c.mostOpen) + " waiting");
        test::TempFolder dir;
        // Opened before the limit is lowered, so that what it keeps open does not use up the few
        // that are free.
        auto folder = OutputFolder::open(dir.path().string());
        ASSERT_TRUE(folder);
        std::vector<std::string> written;
        {
            const FreeDescriptors limit(c.free);
            ASSERT_TRUE(limit.set());
            // Declared after the limit and so destroyed before it: work still open at the end also
            // runs under the low limit.
            DeferredCommits commits(c.threads, c.mostOpen);
            // If no output may wait, each is put in place within the write itself.
            EXPECT_EQ(commits.deferring(), c.mostOpen > 0);
            folder->deferCommitsTo(commits);
            // Far more outputs than free descriptors, so they must be given back as the loop goes
            // on.
            for (int i = 0; i < 24; ++i) {
                const std::string name = "klein_" + std::to_string(i) + ".jpg";
                EXPECT_NO_THROW(writeFileAtomically(*folder, name, kBytes.data(), kBytes.size(), kUsualPermissions));
                written.push_back(name);
            }
            for (const std::string& name : written)
                EXPECT_NO_THROW(commits.waitFor(name)) << name;
        }
        // Sorted as text like the listing, so klein_10 comes before klein_2.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(entriesOf(dir.path()), written);
    }
}

TEST(AtomicFile_Mode, TheSourcesPermissionsUnderTheUmask)
{
    struct Case {
        mode_t source;
        mode_t umask;
        mode_t output;
    };
    // The output is the source's mode without the umask's bits: 0666 under 022 gives 0644, 0640
    // under 077 gives 0600. A setuid bit is not taken over, as 04755 under 0 shows.
    const Case cases[] = {
        {0600, 022, 0600}, {0644, 022, 0644}, {0666, 022, 0644}, {0640, 077, 0600},
        {0444, 022, 0444}, {0400, 0, 0400},   {0755, 022, 0755}, {04755, 0, 0755},
    };
    test::TempFolder dir;
    for (const auto& c : cases) {
        // The numbers appear in decimal in a failure message: 0644 under 022 reads "420 under 18".
        SCOPED_TRACE(std::to_string(c.source) + " under " + std::to_string(c.umask));
        test::writeBytes(dir.file("a.jpg"), kBytes);
        // Set with chmod because a mode given on creation would itself pass through the umask.
        ASSERT_EQ(::chmod(dir.file("a.jpg").c_str(), c.source), 0);
        // The umask belongs to the whole process, so it is changed just around the two writes.
        // They take the mode by different ways: one is told it, the other reads it from the source
        // file.
        const mode_t old = ::umask(c.umask);
        writeFileAtomically(dir.file("klein_neu.jpg"), kBytes.data(), kBytes.size(),
                            platform::FilePermissions{c.source});
        copyFileAtomically(dir.file("a.jpg"), dir.file("klein_a.jpg"));
        ::umask(old);
        EXPECT_EQ(modeOf(dir.file("klein_neu.jpg")), c.output);
        EXPECT_EQ(modeOf(dir.file("klein_a.jpg")), c.output);
        EXPECT_EQ(modeOf(dir.file("a.jpg")), c.source);
        // The next round needs fresh files: one with mode 0400 or 0444 could not be opened for
        // writing again, except by root.
        for (const char* name : {"a.jpg", "klein_a.jpg", "klein_neu.jpg"})
            ::unlink(dir.file(name).c_str());
    }
}

TEST(AtomicFile_Copy, CopiesTheBytes)
{
    test::TempFolder dir;
    std::vector<std::uint8_t> bytes(3 << 20);
    // The pattern repeats every 768 bytes, which no power of two is a multiple of. A buffer of
    // such a size that is skipped or written twice therefore shifts what follows and shows.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 / 3);
    test::writeBytes(dir.file("a.jpg"), bytes);
    EXPECT_EQ(copyFileAtomically(dir.file("a.jpg"), dir.file("klein_a.jpg")), bytes.size());
    EXPECT_TRUE(test::readBytes(dir.file("klein_a.jpg")) == bytes);
    // The same into a folder opened beforehand.
    const auto folder = OutputFolder::open(dir.path());
    ASSERT_TRUE(folder);
    // Replaces the copy made just before and returns the number of bytes, like the variant with
    // two paths.
    EXPECT_EQ(copyFileAtomically(dir.file("a.jpg"), *folder, "klein_a.jpg"), bytes.size());
    EXPECT_TRUE(test::readBytes(dir.file("klein_a.jpg")) == bytes);
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"a.jpg", "klein_a.jpg"}));
}

TEST(AtomicFile_Copy, OnlyRegularFilesAreCopied)
{
    test::TempFolder dir;
    // Neither source has an end to copy up to: /dev/zero gives bytes forever, and a plain open of
    // a pipe for reading waits for a writer. A copy that did not refuse them would hang here and
    // not fail.
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.jpg").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("rohr.jpg").c_str(), 0644), 0);
    for (const char* name : {"zero.jpg", "rohr.jpg"}) {
        SCOPED_TRACE(name);
        try {
            copyFileAtomically(dir.file(name), dir.file(std::string("klein_") + name));
            FAIL();
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Datei " + dir.file(name) + " kann nicht geöffnet werden. Zugriff verweigert");
        }
    }
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"rohr.jpg", "zero.jpg"}));
}

TEST(AtomicFile_Copy, UnreadableSourceCannotBeOpened)
{
    test::TempFolder dir;
    try {
        // The source is missing, so the error is the one for opening and names the source, and no
        // output is begun.
        copyFileAtomically(dir.file("weg.jpg"), dir.file("klein_weg.jpg"));
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Datei " + dir.file("weg.jpg") +
                      " kann nicht geöffnet werden. Das System kann den angegebenen Pfad nicht finden");
    }
    EXPECT_TRUE(entriesOf(dir.path()).empty());
}

TEST(AtomicFile_Folder, WritesGoToTheFolderOpenedEvenWhenItsNameIsTakenOver)
{
    test::TempFolder dir;
    ASSERT_EQ(::mkdir(dir.file("Komprimiert").c_str(), 0755), 0);
    const auto folder = OutputFolder::open(dir.file("Komprimiert"));
    // From here on the object stands for the directory itself, whatever happens to its name.
    ASSERT_TRUE(folder);
    // Someone swaps the folder for a link to the source folder mid-run.
    ASSERT_EQ(::rename(dir.file("Komprimiert").c_str(), dir.file("alt").c_str()), 0);
    // The link leads to the parent folder, where the sources would be. A write that looked the
    // path up again would put klein_a.jpg there, and the second listing below would show it.
    ASSERT_EQ(::symlink(".", dir.file("Komprimiert").c_str()), 0);
    writeFileAtomically(*folder, "klein_a.jpg", kBytes.data(), kBytes.size(), kUsualPermissions);
    EXPECT_EQ(entriesOf(dir.file("alt")), std::vector<std::string>{"klein_a.jpg"});
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"Komprimiert", "alt"}));
}

TEST(AtomicFile_Folder, SameFolderWhateverLinksLeadToIt)
{
    test::TempFolder dir;
    ASSERT_EQ(::mkdir(dir.file("anderswo").c_str(), 0755), 0);
    // A link to the folder it lies in, so "hier" and the temporary folder are the same directory.
    ASSERT_EQ(::symlink(".", dir.file("hier").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("anderswo").c_str(), dir.file("dort").c_str()), 0);
    const auto here = OutputFolder::open(dir.file("hier"));
    const auto there = OutputFolder::open(dir.file("dort"));
    ASSERT_TRUE(here && there);
    EXPECT_TRUE(here->isSameFolderAs(dir.path()));
    EXPECT_TRUE(here->isSameFolderAs(dir.path() / "."));
    EXPECT_FALSE(there->isSameFolderAs(dir.path()));
    EXPECT_TRUE(there->isSameFolderAs(dir.file("anderswo")));
    // A missing folder and, below, a plain file both give an empty result and not an exception.
    EXPECT_FALSE(OutputFolder::open(dir.file("fehlt")));
    test::writeBytes(dir.file("datei"), kBytes);
    EXPECT_FALSE(OutputFolder::open(dir.file("datei")));
    // The marker files of the checks are gone again.
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"anderswo", "datei", "dort", "hier"}));
    EXPECT_TRUE(entriesOf(dir.file("anderswo")).empty());
}

TEST(AtomicFile_Folder, AViewOfTheFolderThroughAnotherFileSystemIsTheSameFolder)
{
    test::TempFolder dir;
    ASSERT_EQ(::mkdir(dir.file("Quelle").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("Ansicht").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("anderswo").c_str(), 0755), 0);
    test::writeBytes(dir.file("Quelle/a.jpg"), kBytes);
    // Declared after dir and so destroyed before it, while the folder it is mounted on still
    // exists.
    const test::BindfsView view(dir.file("Quelle"), dir.file("Ansicht"));
    if (!view.mounted())
        GTEST_SKIP() << "bindfs or FUSE is not available here";
    const auto viewed = OutputFolder::open(dir.file("Ansicht"));
    const auto other = OutputFolder::open(dir.file("anderswo"));
    ASSERT_TRUE(viewed && other);
    // Device and inode differ, the files are the same.
    EXPECT_TRUE(viewed->isSameFolderAs(dir.file("Quelle")));
    // The counterpart: an unrelated folder must not be taken for the same one, from either side.
    EXPECT_FALSE(other->isSameFolderAs(dir.file("Quelle")));
    EXPECT_FALSE(viewed->isSameFolderAs(dir.file("anderswo")));
    EXPECT_EQ(entriesOf(dir.file("Quelle")), std::vector<std::string>{"a.jpg"});
    EXPECT_TRUE(entriesOf(dir.file("anderswo")).empty());
}

TEST(AtomicFile_Temporaries, OnlyThoseWhoseWriterIsGoneAreRemoved)
{
    test::TempFolder dir;
    for (const char* name : {".fotoschlank-1.tmp", ".fotoschlank-2.tmp", ".fotoschlank-3.txt", "klein_a.jpg"})
        test::writeBytes(dir.file(name), kBytes);
    // Another run still writing holds its lock on the file.
    const FileDescriptor writer(::open(dir.file(".fotoschlank-2.tmp").c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(writer.valid());
    ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);
    // The name fits but it is a folder, so it has to stay.
    ASSERT_EQ(::mkdir(dir.file(".fotoschlank-4.tmp").c_str(), 0755), 0);

    const auto folder = OutputFolder::open(dir.path());
    ASSERT_TRUE(folder);
    // Only the first file goes: the second is locked, the third has another ending and the fourth
    // is no file.
    EXPECT_EQ(folder->removeAbandonedTemporaries(), 1);
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{".fotoschlank-2.tmp", ".fotoschlank-3.txt",
                                                               ".fotoschlank-4.tmp", "klein_a.jpg"}));
}

TEST(AtomicFile_Temporaries, AWriterKilledMidWayLeavesNothing)
{
    // The child is killed in the middle of its write: past its file size
    // limit, SIGXFSZ with its default action ends it on the spot.
    test::TempFolder dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit is set in the child alone and so needs no restoring. The child leaves with _exit,
    // which skips the exit handlers and buffers it shares with the test program.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        // 1 MiB for both limits against 4 MiB of data, so the write is well under way when the
        // signal comes.
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<std::uint8_t> big(4 << 20, 1);
        if (const auto folder = OutputFolder::open(dir.path()))
            writeFileAtomically(*folder, "klein_a.jpg", big.data(), big.size(), kUsualPermissions);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Fails if the child came to its _exit, which would mean that the write was not interrupted
    // and the listing below proved nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The child had no chance to clean up, so the unfinished file cannot have had a name in this
    // folder.
    EXPECT_TRUE(entriesOf(dir.path()).empty());
}

}  // namespace
}  // namespace fotoschlank
