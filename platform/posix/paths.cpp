/*
 * Answers questions about paths by the rules of a system whose only separator is the slash. Most
 * functions work on the text alone; only making a relative path absolute asks for the current
 * folder. Converting separators therefore returns the path unchanged.
 */
#include "platform/paths.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fotoschlank::platform {

const char kPathSeparator = '/';
const std::string_view kNameDelimiters = "/";
const std::size_t kLongestRoot = 1;

bool isPathSeparator(char c) noexcept
{
    return c == '/';
}

std::string slashSeparated(std::string path)
{
    return path;
}

std::string systemSeparated(std::string path)
{
    return path;
}

bool isAbsolutePath(std::string_view path) noexcept
{
    return !path.empty() && path.front() == '/';
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a.jpg" gives "/", "photos/a.jpg" gives "photos"; a bare "a.jpg" gave "." above.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string expandedPath(const std::string& path)
{
    if (isAbsolutePath(path))
        return path;
    std::vector<char> cwd(4096);
    // ERANGE means the buffer is too small: it doubles from 4096 to 8192 and so on. After any
    // other error the path is returned still relative.
    while (!::getcwd(cwd.data(), cwd.size())) {
        if (errno != ERANGE)
            return path;
        cwd.resize(cwd.size() * 2);
    }
    return std::string(cwd.data()) + "/" + path;
}

Result<std::string> absolutePath(const std::string& path)
{
    std::error_code failure;
    std::string absolute = std::filesystem::absolute(path, failure).string();
    if (failure)
        return SystemError{failure.value()};
    // The size check keeps the root "/" from becoming empty.
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return absolute;
}

Result<std::string> normalAbsolutePath(const std::string& path)
{
    auto absolute = absolutePath(path);
    if (!absolute)
        return absolute;
    // Purely textual: "/a/link/../b" becomes "/a/b" even if link leads elsewhere.
    std::string normal = std::filesystem::path(*absolute).lexically_normal().string();
    // Normalising can add a slash at the end again: "/a/b/.." becomes "/a/".
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

}  // namespace fotoschlank::platform
