/*
 * Takes paths apart and completes them by Windows rules, where both slashes separate and a colon
 * ends a drive. Splitting and testing work on the text alone; completing a relative path goes
 * through fullPath and comes back as UTF-8.
 */
#include "platform/paths.h"

#include <algorithm>

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

const char kPathSeparator = '\\';
const std::string_view kNameDelimiters = "\\/:";
const std::size_t kLongestRoot = 2;  // "C:"

bool isPathSeparator(char c) noexcept
{
    return c == '\\' || c == '/';
}

std::string slashSeparated(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string systemSeparated(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool isAbsolutePath(std::string_view path) noexcept
{
    // "C:bild.jpg" depends on the drive's current folder and "\bild.jpg" on the current drive, so
    // neither is absolute.
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && isPathSeparator(path[2]);
    const bool share = path.size() >= 3 && isPathSeparator(path[0]) && isPathSeparator(path[1]);
    return drive || share;
}

std::string folderOf(const std::string& path)
{
    // "C:\a\b.jpg" gives "C:\a", and a bare "b.jpg" gives ".".
    const auto at = path.find_last_of(kNameDelimiters);
    if (at == std::string::npos)
        return ".";
    // A root keeps its separator: "\", "C:\", and the drive of "C:bild.jpg".
    if (at == 0 || path[at] == ':' || (at == 2 && path[1] == ':'))
        return path.substr(0, at + 1);
    return path.substr(0, at);
}

std::string expandedPath(const std::string& path)
{
    // An absolute path keeps its spelling, including any ".." in it; absolutePath sends it through
    // the system too.
    if (isAbsolutePath(path))
        return path;
    return windows::utf8From(windows::fullPath(path));
}

Result<std::string> absolutePath(const std::string& path)
{
    return windows::utf8From(windows::fullPath(path));
}

Result<std::string> normalAbsolutePath(const std::string& path)
{
    // The system's full path has no "." and ".." left.
    std::string normal = windows::utf8From(windows::fullPath(path));
    // Stopping at three characters keeps the separator of "C:\", while "C:\a\" becomes "C:\a".
    while (normal.size() > kLongestRoot + 1 && isPathSeparator(normal.back()))
        normal.pop_back();
    return normal;
}

}  // namespace fotoschlank::platform
