#include "platform/trash.h"

#include "platform/file_system.h"
#include "platform/system_error.h"
#include "platform/windows/shell_api.h"
#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

namespace {

[[noreturn]] void fail(const std::string& what, int error)
{
    throw TrashError(what + ": " + systemErrorText(error));
}

// The drive's root ("C:\", "\\server\share\") of a full path.
std::wstring rootOf(const std::wstring& path)
{
    std::wstring root(path.size() + 1, L'\0');
    if (!::GetVolumePathNameW(path.c_str(), root.data(), DWORD(root.size())))
        return path.substr(0, 3);
    root.resize(wcslen(root.c_str()));
    return root;
}

}  // namespace

void moveToTrash(const std::string& path)
{
    if (path.empty())
        throw TrashError("Kein Name angegeben");
    if (entryKind(path, false) == EntryKind::Missing)
        fail(path + " ist nicht erreichbar", static_cast<int>(::GetLastError()));
    // The shell takes no \\?\ paths: the full path as it is spelled.
    const std::wstring full = windows::fullPath(path);
    // Only fixed drives have a Recycle Bin; elsewhere the shell would delete
    // for good, which the trash must never do.
    const std::wstring root = rootOf(full);
    if (::GetDriveTypeW(root.c_str()) != DRIVE_FIXED)
        throw TrashError("Auf dem Laufwerk " + windows::utf8From(root) + " gibt es keinen Papierkorb");

    std::wstring from = full;
    from.push_back(L'\0');  // the list of names ends with a second zero
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // Into the Recycle Bin, silently; should it have to delete for good (a
    // file too large for the Recycle Bin), the shell asks first.
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
    const int result = ::SHFileOperationW(&operation);
    if (result != 0 || operation.fAnyOperationsAborted || entryKind(path, false) != EntryKind::Missing)
        throw TrashError("Der Papierkorb nimmt " + windows::utf8From(full) + " nicht auf" +
                         (result != 0 ? " (Fehler " + std::to_string(result) + ")" : std::string()));
}

}  // namespace fotoschlank::platform
