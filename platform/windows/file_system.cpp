#include "platform/file_system.h"

#include "platform/windows/file_handles.h"
#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

using windows::systemPath;

EntryKind entryKind(const std::string& path, bool followLinks)
{
    const NativeHandle handle = windows::openForAttributes(path, followLinks);
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!handle.valid() ||
        !::GetFileInformationByHandleEx(windows::handleOf(handle), FileAttributeTagInfo, &info, sizeof info))
        return EntryKind::Missing;
    return windows::kindOf(info.FileAttributes, followLinks ? 0 : info.ReparseTag);
}

int makeFolder(const std::string& path)
{
    return ::CreateDirectoryW(systemPath(path).c_str(), nullptr) ? 0 : static_cast<int>(::GetLastError());
}

bool removeFile(const std::string& path)
{
    // A link to a folder or a junction is removed as a folder, the link itself.
    const DWORD attributes = ::GetFileAttributesW(systemPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && ::RemoveDirectoryW(systemPath(path).c_str());
    return ::DeleteFileW(systemPath(path).c_str());
}

bool removeEmptyFolder(const std::string& path)
{
    return ::RemoveDirectoryW(systemPath(path).c_str());
}

int renameWithoutReplacing(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the system itself refuses a taken
    // name; a change of case only ("a.jpg" to "A.jpg") is allowed.
    if (::MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(), 0))
        return 0;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : static_cast<int>(error);
}

}  // namespace fotoschlank::platform
