#include "platform/file_system.h"

#include "platform/folder_entries.h"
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

namespace {

Result<void> lastErrorUnless(bool done)
{
    return resultOf(done ? 0 : static_cast<int>(::GetLastError()));
}

}  // namespace

bool mayListFolder(const std::string& path)
{
    // Rights are the folder's access list: listing it is the only sure test.
    return listFolder(path).ok();
}

Result<void> makeFolder(const std::string& path)
{
    return lastErrorUnless(::CreateDirectoryW(systemPath(path).c_str(), nullptr));
}

Result<void> removeFile(const std::string& path)
{
    // A link to a folder or a junction is removed as a folder, the link itself.
    const DWORD attributes = ::GetFileAttributesW(systemPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return SystemError{ERROR_ACCESS_DENIED};
        return lastErrorUnless(::RemoveDirectoryW(systemPath(path).c_str()));
    }
    return lastErrorUnless(::DeleteFileW(systemPath(path).c_str()));
}

Result<void> removeEmptyFolder(const std::string& path)
{
    return lastErrorUnless(::RemoveDirectoryW(systemPath(path).c_str()));
}

Result<void> renameWithoutReplacing(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the system itself refuses a taken
    // name; a change of case only ("a.jpg" to "A.jpg") is allowed.
    if (::MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(), 0))
        return {};
    const DWORD error = ::GetLastError();
    return SystemError{error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : static_cast<int>(error)};
}

}  // namespace fotoschlank::platform
