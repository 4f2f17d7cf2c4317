#include "runtime/force_directories.h"

#include <cerrno>

#include <sys/stat.h>

#include "runtime/errors.h"

namespace fotoschlank {

namespace {

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool force(std::string path)
{
    if (path.empty())
        throw EDirectoryError("Verzeichnis kann nicht erstellt werden");
    if (path.back() == '/')
        path.pop_back();
    if (path.size() < 2 || isFolder(path))
        return true;
    const std::string parent = path.substr(0, path.rfind('/') + 1);
    if (parent == path)
        return true;
    if (!force(parent))
        return false;
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    // Another job of the same run may have created it a moment ago.
    return errno == EEXIST && isFolder(path);
}

}  // namespace

bool ForceDirectories(const std::string& path)
{
    // A display name of a virtual folder is no path: nothing may be created
    // relative to the working folder.
    if (path.empty() || path.front() != '/')
        throw EDirectoryError("Verzeichnis kann nicht erstellt werden");
    return force(path);
}

}  // namespace fotoschlank
