/*
 * Keeps a file open through a Win32 handle, and lists folders and reads attributes by asking the
 * system directly.
 */
#include "tests/support/windows/held_file.h"

#include <algorithm>

#include "platform/windows/wide_text.h"

namespace fotoschlank::test {

using platform::windows::systemPath;

// OPEN_EXISTING creates nothing. A failed open does not throw but leaves held() false, so a test
// has to check it before relying on the file being held.
HeldFile::HeldFile(const std::string& path, DWORD access, DWORD sharing)
    : handle_(::CreateFileW(systemPath(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr))
{}

HeldFile::~HeldFile()
{
    if (held())
        ::CloseHandle(handle_);
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((systemPath(folder) + L"\\*").c_str(), &found);
    // A folder that cannot be searched gives an empty list, not an error.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(platform::windows::utf8From(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

DWORD attributesOf(const std::string& path)
{
    return ::GetFileAttributesW(systemPath(path).c_str());
}

}  // namespace fotoschlank::test
