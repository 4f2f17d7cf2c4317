/*
 * Converts between UTF-8 strings and paths, makes a randomly named folder below the temporary
 * folder, and deletes it recursively with the Win32 calls when the object goes.
 */
#include "tests/support/temp_folder.h"

#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <windows.h>

namespace fotoschlank::test {

namespace {

// Removes a folder with everything in it, read-only files too, through the
// \\?\ form of its path: names that Windows reserves for devices ("con.jpg")
// and paths beyond MAX_PATH, which tests create on purpose, go as well.
void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring entry = folder + L"\\" + name;
            const bool link = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
            // Only real folders are entered. A link to a folder is removed as an entry of its own,
            // so what it points to survives. Files lose their attributes first, since DeleteFileW
            // refuses read-only ones.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !link) {
                removeTree(entry);
            } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                ::RemoveDirectoryW(entry.c_str());
            } else {
                ::SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(entry.c_str());
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

std::filesystem::path fsPath(const std::string& path)
{
    // The char8_t type is what tells the path constructor that the text is UTF-8.
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string pathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TempFolder::TempFolder()
{
    std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("fotoschlank-test-" + std::to_string(random()));
        std::error_code error;
        // False for a folder that already exists, so a name in use is never shared: the loop draws
        // another, up to 100 times.
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder()
{
    // The prefix switches off the system's path normalisation, so path_ has to be absolute and
    // written with backslashes.
    removeTree(L"\\\\?\\" + path_.wstring());
}

}  // namespace fotoschlank::test
