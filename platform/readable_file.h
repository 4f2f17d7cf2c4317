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
    // When its content was last written, as exactly as the system keeps it.
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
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

    // 0 or the system error of closing.
    int close() noexcept { return handle_.close(); }

private:
    NativeHandle handle_;
};

}  // namespace fotoschlank::platform
