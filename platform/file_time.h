// When a file was last modified, and setting it on a file open for writing,
// so that an output can carry its source's time as a file copy does.
// POSIX: futimens, the access time left alone. Windows: SetFileTime with the
// last-write time, in 100-nanosecond steps since 1601.
#pragma once

#include <cstdint>

#include "platform/native_handle.h"
#include "platform/result.h"

namespace fotoschlank::platform {

struct FileTime {
    std::int64_t seconds = 0;  // since 1970-01-01 00:00 UTC
    long nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};

Result<void> setModificationTime(const NativeHandle& file, const FileTime& time);

}  // namespace fotoschlank::platform
