/*
 * Opens an entry just to look at it, sorts its attributes into a kind and converts its times. The
 * other Windows code builds its status, listing and identity queries on these helpers.
 */
#include "platform/windows/file_handles.h"

#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

namespace windows {

NativeHandle openForAttributes(const std::string& path, bool followLinks)
{
    // No access right beyond the attributes, every sharing allowed: looking
    // never disturbs another program. Backup semantics open folders too.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    // The handle is then the link's own, so attributes and reparse tag describe the link and not
    // its target.
    if (!followLinks)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    return owned(::CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags,
                               nullptr));
}

EntryKind kindOf(DWORD attributes, DWORD reparseTag)
{
    // A caller that followed the link passes tag 0, so this test fails and the folder bit decides.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT))
        return EntryKind::Other;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
}

void unixTime(const FILETIME& time, std::int64_t& seconds, long& nanoseconds)
{
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kEpochDifference = 11'644'473'600;  // 1601 to 1970, in seconds
    const std::int64_t ticks =
        static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
    // 116444736000000005 ticks give 0 seconds and 500 nanoseconds. Before 1970 the seconds are
    // negative while the nanoseconds still count upwards.
    seconds = ticks / kTicksPerSecond - kEpochDifference;
    nanoseconds = static_cast<long>(ticks % kTicksPerSecond * 100);
}

}  // namespace windows

}  // namespace fotoschlank::platform
