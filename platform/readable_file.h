// Reading a source: its status, and the file opened for reading only. Opening
// never waits (not for a pipe without a writer, not for a file that another
// program holds), and others may go on reading it meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/native_handle.h"

namespace fotoschlank::platform {

struct FileStatus {
    EntryKind kind = EntryKind::Missing;
    std::uint64_t size = 0;
    unsigned permissions = 0;  // rwx for user, group and others
    // When its content was last written, and when it or its status last
    // changed, as exactly as the system keeps them.
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    long changedNanoseconds = 0;
    // Which file it is: another file put in its place has other numbers.
    std::uint64_t device = 0;
    std::uint64_t fileId = 0;

    // The same file with the same content, as far as the status tells.
    bool sameFileAndContentAs(const FileStatus& other) const
    {
        return size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds && changedSeconds == other.changedSeconds &&
               changedNanoseconds == other.changedNanoseconds && device == other.device && fileId == other.fileId;
    }
};

// The status of what `path` leads to (links followed); 0 or the system error.
int statusOf(const std::string& path, FileStatus& status);

// The system error a source that is no regular file is refused with: a
// folder as a folder, anything else as access denied.
int refusalOf(EntryKind kind) noexcept;

class ReadableFile {
public:
    // 0 or the system error.
    int open(const std::string& path);
    bool isOpen() const noexcept { return handle_.valid(); }

    // The status of the open file; 0 or the system error.
    int status(FileStatus& status) const;

    // Up to `size` bytes; 0 at the end of the file, -1 with `error` set when
    // reading failed. An interrupted read is tried again.
    std::ptrdiff_t read(std::uint8_t* data, std::size_t size, int& error);

    // From the start of the file again; false when that fails.
    bool rewind() noexcept;

    // Asks the system to say when another program opens the file for
    // writing while it is read: a read lease on Linux, after which that
    // program's open waits until this file is closed, so that nothing is
    // written into the reading. None is granted while another program holds
    // the file open for writing (InUse: a rewrite may be under way, even one
    // that is paused), nor for a file of another user or on a file system
    // without leases or whose leases see no writers (FUSE) (Unavailable). Windows has no such thing: there sources
    // are opened without sharing them for writing, which a writer's open
    // meets as a sharing violation, the same as InUse.
    enum class Lease { Held, InUse, Unavailable };
    Lease holdReadLease() noexcept;

    // True once another program has asked to write the file since the lease
    // was granted.
    bool leaseBroken() const noexcept;

    // 0 or the system error of closing.
    int close() noexcept { return handle_.close(); }

private:
    NativeHandle handle_;
};

}  // namespace fotoschlank::platform
