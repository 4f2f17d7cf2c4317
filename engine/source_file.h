// A source photo, opened for reading only. Only regular files are sources: a
// device, pipe or socket named like a photo (also behind a link) is refused
// before a byte is read, so that /dev/zero cannot fill the disk and a pipe
// cannot block a run. Opening never waits (a file that another program holds
// for writing is refused at once), and no more than the length measured at
// opening is ever read.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_time.h"
#include "platform/readable_file.h"

namespace fotoschlank {

// The first step of a file: open it, take its length, close it. Every failure
// is the EInOutError of the failing step; a folder or any other entry that is
// no regular file gives "Dateizugriff verweigert".
std::uint64_t measureSourceFile(const std::string& path);

// The same, reading the file's first bytes into `head` on the way; `head`
// keeps what could be read (nothing of a file that cannot be read), which
// fails nothing: the steps that read the file say why.
std::uint64_t measureSourceFile(const std::string& path, std::vector<std::uint8_t>& head);

// Largest source that is read into memory whole: the decode's memory budget
// (1 GiB, or half of the machine's memory or of the process's address space
// when that is less). A larger one
// is refused with EOutOfResources "Systemressourcen erschöpft." before it is
// read.
std::uint64_t largestSourceInMemory();

// A digest of bytes that arrive in pieces, the same however they are cut.
class Digest {
public:
    void add(const std::uint8_t* data, std::size_t size);
    std::uint64_t value() const;

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
    std::uint8_t pending_[8] = {};
    std::size_t pendingBytes_ = 0;
};

class SourceFile {
public:
    // What the reading is for; it names the activity when the file changes
    // underneath ("... hat sich während des Kopierens geändert").
    enum class Purpose { Copy, Decode };

    // Throws EFOpenError "Datei <path> kann nicht geöffnet werden. <system
    // text>" when it cannot be opened, is no regular file or is held open
    // for writing by another program ("Die Datei wird von einem anderen
    // Prozess verwendet").
    SourceFile(const std::string& path, Purpose purpose);

    // The length the file had when it was opened.
    std::uint64_t size() const { return size_; }

    // The permission bits of the file (rwx for user, group, others).
    const platform::FilePermissions& permissions() const { return permissions_; }

    // When the file was last modified, as it was at opening.
    FileTime modified() const { return {opened_.modifiedSeconds, opened_.modifiedNanoseconds}; }

    // Its status as it was at opening: tells whether it is still the file
    // that an earlier opening read.
    const platform::FileStatus& status() const { return opened_; }

    // Up to `size` bytes into `data`, never beyond the measured length; 0 at
    // that length. A file that was changed while it was read throws
    // EFOpenError "Die Datei <path> hat sich während des Kopierens (Lesens)
    // geändert": one that ends earlier or goes on at the measured length,
    // whose size, modification or change time (in nanoseconds) or file
    // number differ at the end, or that another file has replaced by then.
    // Where the system keeps writers out while reading, a program that
    // opens the file for writing meanwhile fails the reading at once.
    // Elsewhere the file is read a second time at the end and must
    // give the same bytes: a rewrite that began before the file was opened
    // leaves no later trace in its times; and when it was last written less
    // than two seconds before it was opened, that second reading waits two
    // seconds, so that a rewrite paused for less shows. A rewrite paused for
    // longer can still go unnoticed. Read errors throw EFOpenError as for
    // opening.
    std::size_t read(std::uint8_t* data, std::size_t size);

    // The whole file, for decoding. Refused before reading when it is larger
    // than largestSourceInMemory().
    std::vector<std::uint8_t> readAll();

private:
    [[noreturn]] void changed() const;
    void checkUnchangedAtEnd();
    void waitOutARecentChange();
    void checkSameBytesOnceMore();

    std::string path_;
    Purpose purpose_;
    platform::ReadableFile file_;
    platform::FileStatus opened_;  // as it was when opened
    std::chrono::system_clock::time_point openedAt_;
    bool writersKept_ = false;
    std::uint64_t size_ = 0;
    std::uint64_t consumed_ = 0;
    platform::FilePermissions permissions_;
    Digest digest_;  // of the bytes read so far, when writers are not kept out
};

}  // namespace fotoschlank
