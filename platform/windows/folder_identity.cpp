/*
 * Identifies a folder by its volume's serial number and 64-bit file index instead of by its path.
 */
#include "platform/folder_identity.h"

#include "platform/windows/file_handles.h"

namespace fotoschlank::platform {

Result<FolderIdentity> folderIdentity(const std::string& path)
{
    // Links are not followed, so a junction gets its own identity and not its target's.
    const NativeHandle handle = windows::openForAttributes(path, false);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.valid() || !::GetFileInformationByHandle(windows::handleOf(handle), &info))
        return SystemError{static_cast<int>(::GetLastError())};
    return FolderIdentity{info.dwVolumeSerialNumber,
                          (std::uint64_t{info.nFileIndexHigh} << 32) | std::uint64_t{info.nFileIndexLow}};
}

}  // namespace fotoschlank::platform
