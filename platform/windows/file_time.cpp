/*
 * Sets the last write time of an open file from Unix seconds and nanoseconds; the handle needs the
 * right to write attributes.
 */
#include "platform/file_time.h"

#include <windows.h>

namespace fotoschlank::platform {

Result<void> setModificationTime(const NativeHandle& file, const FileTime& time)
{
    // FILETIME counts 100-nanosecond steps since 1601-01-01 00:00 UTC.
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
    // Nanoseconds are cut to whole ticks: 0 seconds and 250 nanoseconds become 116444736000000002.
    const std::uint64_t ticks =
        std::uint64_t(time.seconds + kSecondsFrom1601To1970) * 10'000'000u + std::uint64_t(time.nanoseconds / 100);
    FILETIME written;
    written.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    written.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    const auto handle = reinterpret_cast<HANDLE>(file.get());
    // The null pointers leave the creation and access times as they are.
    return resultOf(SetFileTime(handle, nullptr, nullptr, &written) ? 0 : static_cast<int>(GetLastError()));
}

}  // namespace fotoschlank::platform
