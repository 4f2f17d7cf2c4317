#include "runtime/force_directories.h"

#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

bool isFolder(const std::string& path)
{
    return platform::entryKind(path, true) == platform::EntryKind::Folder;
}

bool force(std::string path, int& error)
{
    if (path.empty())
        throw EDirectoryError("Verzeichnis kann nicht erstellt werden");
    if (platform::isPathSeparator(path.back()))
        path.pop_back();
    if (path.size() <= platform::kLongestRoot || isFolder(path))
        return true;
    const std::string parent = path.substr(0, path.find_last_of(platform::kNameDelimiters) + 1);
    if (parent == path)
        return true;
    if (!force(parent, error))
        return false;
    error = platform::makeFolder(path);
    // Another job of the same run may have created it a moment ago.
    if (error == 0 || (error == platform::kErrorAlreadyExists && isFolder(path))) {
        error = 0;
        return true;
    }
    return false;
}

}  // namespace

bool ForceDirectoriesFor(const std::string& path, int& error)
{
    // A display name of a virtual folder is no path: nothing may be created
    // relative to the working folder.
    if (!platform::isAbsolutePath(path))
        throw EDirectoryError("Verzeichnis kann nicht erstellt werden");
    error = 0;
    return force(path, error);
}

bool ForceDirectories(const std::string& path)
{
    int error = 0;
    return ForceDirectoriesFor(path, error);
}

}  // namespace fotoschlank
