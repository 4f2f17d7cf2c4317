// Reading a source: its status, and the file opened for reading only. Opening
// never waits (not for a pipe without a writer, not for a file that another
// program holds), and others may go on reading it meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_permissions.h"
#include "platform/file_system.h"
#include "platform/native_handle.h"
#include "platform/result.h"

namespace fotoschlank::platform {

struct FileStatus {
    EntryKind kind = EntryKind::Missing;
    std::uint64_t size = 0;
    FilePermissions permissions;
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

// The status of what `path` leads to (links followed).
Result<FileStatus> statusOf(const std::string& path);

// The system error a source that is no regular file is refused with: a
// folder as a folder, anything else as access denied.
int refusalOf(EntryKind kind) noexcept;

class ReadableFile {
public:
    Result<void> open(const std::string& path);

    // The status of the open file.
    Result<FileStatus> status() const;

    // Up to `size` bytes, 0 at the end of the file. An interrupted read is
    // tried again.
    Result<std::size_t> read(std::uint8_t* data, std::size_t size);

    // From the start of the file again; false when that fails.
    bool rewind() noexcept;

    // Keeps other programs from writing into the file while it is read.
    // Kept: from now on a writer either waits until this file is closed or
    // is seen by writerCameIn(). InUse: another program holds the file open
    // for writing already (a rewrite may be under way, even one that is
    // paused). Unguarded: the system cannot keep writers out here (a file
    // of another user, a file system that does not tell, FUSE, whose leases
    // see no writers of the file behind the mount); the reading then
    // relies on comparing the status before and after.
    // Linux does it with a read lease; Windows with the open itself, which
    // never shares the file for writing.
    enum class WritersOut { Kept, InUse, Unguarded };
    WritersOut keepWritersOut() noexcept;

    // True once another program has asked to write the file since
    // keepWritersOut() kept writers out.
    bool writerCameIn() const noexcept;

    Result<void> close() noexcept { return handle_.close(); }

private:
    NativeHandle handle_;
};

}  // namespace fotoschlank::platform
