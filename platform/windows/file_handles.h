// Small helpers the Windows side shares: opening an entry's handle to look at
// it, and the times and kinds of what it sees.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "platform/file_system.h"
#include "platform/native_handle.h"

namespace fotoschlank::platform::windows {

inline HANDLE handleOf(const NativeHandle& handle)
{
    return reinterpret_cast<HANDLE>(handle.get());
}

inline NativeHandle owned(HANDLE handle)
{
    return NativeHandle(reinterpret_cast<NativeHandle::Value>(handle));
}

// A handle for reading the attributes of the entry at `path`; links and
// junctions followed unless `followLinks` is false. Invalid on failure, with
// the last error set.
NativeHandle openForAttributes(const std::string& path, bool followLinks);

// What the attributes say: a reparse point that is a link or junction
// (not, say, a file kept in the cloud) counts as Other when not followed.
EntryKind kindOf(DWORD attributes, DWORD reparseTag);

// 100-nanosecond ticks since 1601 as seconds and nanoseconds since 1970.
void unixTime(const FILETIME& time, std::int64_t& seconds, long& nanoseconds);

}  // namespace fotoschlank::platform::windows
