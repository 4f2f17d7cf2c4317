#include "engine/source_file.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/native_handle.h"
#include "runtime/errors.h"
#include "tests/support/same_bytes.h"
#include "tests/support/test_support.h"

namespace fotoschlank {
namespace {

using FileDescriptor = platform::NativeHandle;

void makeSocket(const std::string& path)
{
    const FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    ASSERT_TRUE(fd.valid());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
}

// Devices, pipes, sockets and folders, directly or behind a link, are no
// sources: measuring gives the run-time's access error, opening for reading
// the cannot-open message; nothing blocks and nothing is read.
TEST(SourceFile_Kinds, OnlyRegularFilesAreSources)
{
    test::TempFolder dir;
    ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.jpg").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", dir.file("null.jpg").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("rohr.jpg").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(dir.file("rohr.jpg").c_str(), dir.file("zum_rohr.jpg").c_str()), 0);
    makeSocket(dir.file("dose.jpg"));
    ASSERT_EQ(::mkdir(dir.file("Urlaub.jpg").c_str(), 0755), 0);
    // A pipe with a writer that sends nothing: reading it would wait, or
    // give "Resource temporarily unavailable".
    const FileDescriptor idleWriter(::open(dir.file("rohr.jpg").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(idleWriter.valid());

    for (const char* name : {"zero.jpg", "null.jpg", "rohr.jpg", "zum_rohr.jpg", "dose.jpg", "Urlaub.jpg"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        EXPECT_EQ(test::messageOf<EInOutError>([&] { measureSourceFile(path); }), "Dateizugriff verweigert");
        for (const auto purpose : {SourceFile::Purpose::Copy, SourceFile::Purpose::Decode})
            EXPECT_EQ(test::messageOf<EFOpenError>([&] { SourceFile source(path, purpose); }),
                      "Datei " + path + " kann nicht geöffnet werden. Zugriff verweigert");
    }
}

TEST(SourceFile_Kinds, LinkLoopIsNamedInGerman)
{
    test::TempFolder dir;
    ASSERT_EQ(::symlink("schleife.jpg", dir.file("schleife.jpg").c_str()), 0);
    EXPECT_EQ(test::messageOf<EInOutError>([&] { measureSourceFile(dir.file("schleife.jpg")); }),
              "E/A-Fehler 40: Zu viele Ebenen symbolischer Verknüpfungen");
}

TEST(SourceFile_Read, ReadsExactlyTheMeasuredBytes)
{
    test::TempFolder dir;
    std::vector<std::uint8_t> bytes(100000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    test::writeBytes(dir.file("a.jpg"), bytes);
    ASSERT_EQ(::chmod(dir.file("a.jpg").c_str(), 0640), 0);
    EXPECT_EQ(measureSourceFile(dir.file("a.jpg")), bytes.size());
    SourceFile source(dir.file("a.jpg"), SourceFile::Purpose::Decode);
    EXPECT_EQ(source.size(), bytes.size());
    EXPECT_EQ(source.permissions().bits, 0640u);
    EXPECT_TRUE(source.readAll() == bytes);
}

// A file that grows, shrinks or is rewritten while it is read.
// True once a read lease of this process is being broken ("1: LEASE
// BREAKING READ <pid> ..." in the system's list of locks).
bool aLeaseIsBreaking()
{
    std::ifstream locks("/proc/locks");
    const std::string pid = " " + std::to_string(::getpid()) + " ";
    for (std::string line; std::getline(locks, line);) {
        if (line.find("BREAKING") != std::string::npos && line.find(pid) != std::string::npos)
            return true;
    }
    return false;
}

// Another program opening a source for writing while it is read: its open
// waits for the reading, which stops at once as changed.
TEST(SourceFile_Read, AWriterThatOpensTheFileMeanwhileFailsTheReading)
{
    test::TempFolder dir;
    const std::string path = dir.file("a.jpg");
    const std::vector<std::uint8_t> bytes(5000, 7);
    const struct {
        SourceFile::Purpose purpose;
        const char* activity;
        void (*write)(const std::string& path);
    } cases[] = {
        {SourceFile::Purpose::Copy, "Kopierens",
         [](const std::string& p) {
             const FileDescriptor out(::open(p.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
             EXPECT_EQ(::write(out.get(), "mehr", 4), 4);
         }},
        {SourceFile::Purpose::Decode, "Lesens",
         [](const std::string& p) { EXPECT_EQ(::truncate(p.c_str(), 1000), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activity);
        test::writeBytes(path, bytes);
        std::thread writer;
        {
            SourceFile source(path, c.purpose);
            writer = std::thread(c.write, path);
            while (!aLeaseIsBreaking())
                std::this_thread::yield();
            EXPECT_EQ(test::messageOf<EFOpenError>([&] { source.readAll(); }),
                      "Die Datei " + path + " hat sich während des " + c.activity + " geändert");
        }
        writer.join();  // its open went on once the source was closed
    }
}

TEST(SourceFile_Read, AFileThatAnotherProgramHoldsOpenForWritingIsRefused)
{
    // A rewrite may be under way in it, or paused half done.
    test::TempFolder dir;
    const std::string path = dir.file("a.jpg");
    test::writeBytes(path, std::vector<std::uint8_t>(5000, 7));
    const FileDescriptor writer(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    for (const auto purpose : {SourceFile::Purpose::Copy, SourceFile::Purpose::Decode}) {
        EXPECT_EQ(test::messageOf<EFOpenError>([&] { SourceFile source(path, purpose); }),
                  "Datei " + path + " kann nicht geöffnet werden. Die Datei wird von einem anderen Prozess verwendet");
    }
}

TEST(SourceFile_Read, AChangedStatusIsAnError)
{
    // The same length and no writer: only the times of the file tell.
    test::TempFolder dir;
    const std::string path = dir.file("a.jpg");
    test::writeBytes(path, std::vector<std::uint8_t>(5000, 7));
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    SourceFile source(path, SourceFile::Purpose::Copy);
    const timespec later[2] = {{1000000001, 0}, {1000000001, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    std::vector<std::uint8_t> buffer(1 << 16);
    EXPECT_EQ(test::messageOf<EFOpenError>([&] {
                  while (source.read(buffer.data(), buffer.size()) > 0) {
                  }
              }),
              "Die Datei " + path + " hat sich während des Kopierens geändert");
}

TEST(SourceFile_Read, AFileReplacedUnderItsNameIsAnError)
{
    // An editor saving anew: the name leads to another file by the end.
    test::TempFolder dir;
    const std::string path = dir.file("a.jpg");
    test::writeBytes(path, std::vector<std::uint8_t>(5000, 7));
    SourceFile source(path, SourceFile::Purpose::Decode);
    test::writeBytes(dir.file("neu.jpg"), std::vector<std::uint8_t>(5000, 8));
    ASSERT_EQ(::rename(dir.file("neu.jpg").c_str(), path.c_str()), 0);
    EXPECT_EQ(test::messageOf<EFOpenError>([&] { source.readAll(); }),
              "Die Datei " + path + " hat sich während des Lesens geändert");
}

TEST(SourceFile_Digest, TheSameHoweverTheBytesArriveInPieces)
{
    std::vector<std::uint8_t> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    Digest whole;
    whole.add(bytes.data(), bytes.size());
    for (const std::size_t piece : {1, 3, 7, 8, 9, 64, 999}) {
        SCOPED_TRACE(piece);
        Digest cut;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            cut.add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(cut.value(), whole.value());
    }
    bytes[500] ^= 1;
    Digest changed;
    changed.add(bytes.data(), bytes.size());
    EXPECT_NE(changed.value(), whole.value());
}

TEST(SourceFile_Read, TooLargeForMemoryIsRefusedBeforeReading)
{
    // A sparse file: huge in length, nothing on the disk.
    test::TempFolder dir;
    const std::string path = dir.file("riesig.jpg");
    {
        const FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        ASSERT_EQ(::ftruncate(fd.get(), static_cast<off_t>(3'000'000'000)), 0);
    }
    EXPECT_LE(largestSourceInMemory(), std::uint64_t{1} << 30);
    EXPECT_EQ(measureSourceFile(path), 3'000'000'000u);
    SourceFile source(path, SourceFile::Purpose::Decode);
    EXPECT_EQ(test::messageOf<EOutOfResources>([&] { source.readAll(); }), "Systemressourcen erschöpft.");
}

}  // namespace
}  // namespace fotoschlank
