/*
 * Lists a folder with a single system search, which already delivers name, size and time, so that
 * a handle is opened only for non-folder entries that are reparse points. Hidden and system
 * entries are left out, and the order is whatever the search gives.
 */
#include "platform/folder_entries.h"

#include <windows.h>

#include "platform/readable_file.h"
#include "platform/windows/file_handles.h"
#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

namespace {

std::int64_t milliseconds(const FILETIME& time)
{
    std::int64_t seconds = 0;
    long nanoseconds = 0;
    windows::unixTime(time, seconds, nanoseconds);
    // The parts also add up before 1970: -1 second and 500000000 nanoseconds give -500.
    return seconds * 1000 + nanoseconds / 1000000;
}

}  // namespace

Result<std::vector<FolderEntry>> listFolder(const std::string& path)
{
    std::vector<FolderEntry> entries;
    std::wstring pattern = windows::systemPath(path);
    if (pattern.back() != L'\\')
        pattern += L'\\';
    // Kept apart from the search pattern because statusOf takes a UTF-8 path without the wildcard.
    const std::string prefix = windows::utf8From(windows::fullPath(path));
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // Drive roots have no "." and ".." entries, so an empty one matches nothing at all.
        if (error == ERROR_FILE_NOT_FOUND)
            return entries;  // an empty drive root
        return SystemError{static_cast<int>(error)};
    }
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L".." || (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
            continue;
        FolderEntry entry;
        entry.name = windows::utf8From(name);
        entry.known = true;
        entry.isFolder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301 bytes.
        entry.size = (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
        entry.modifiedMilliseconds = milliseconds(found.ftLastWriteTime);
        // A link to a file shows what it leads to, as on other systems; a
        // dangling one keeps its own.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && !entry.isFolder) {
            // A prefix such as "C:\" already ends in a separator and gets no second one.
            if (const auto target = statusOf(prefix + (prefix.back() == '\\' ? "" : "\\") + entry.name)) {
                entry.size = target->size;
                entry.modifiedMilliseconds = target->modifiedSeconds * 1000 + target->modifiedNanoseconds / 1000000;
            }
        }
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return entries;
}

}  // namespace fotoschlank::platform
