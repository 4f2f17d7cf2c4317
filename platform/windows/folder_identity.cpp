#include "platform/folder_identity.h"

#include "platform/windows/file_handles.h"

namespace fotoschlank::platform {

int folderIdentity(const std::string& path, FolderIdentity& identity)
{
    const NativeHandle handle = windows::openForAttributes(path, false);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.valid() || !::GetFileInformationByHandle(windows::handleOf(handle), &info))
        return static_cast<int>(::GetLastError());
    identity = {info.dwVolumeSerialNumber,
                (std::uint64_t{info.nFileIndexHigh} << 32) | std::uint64_t{info.nFileIndexLow}};
    return 0;
}

}  // namespace fotoschlank::platform
