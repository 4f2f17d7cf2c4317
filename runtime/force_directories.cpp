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

bool force(std::string path)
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
    if (!force(parent))
        return false;
    const int error = platform::makeFolder(path);
    if (error == 0)
        return true;
    // Another job of the same run may have created it a moment ago.
    return error == platform::kErrorAlreadyExists && isFolder(path);
}

}  // namespace

bool ForceDirectories(const std::string& path)
{
    // A display name of a virtual folder is no path: nothing may be created
    // relative to the working folder.
    if (!platform::isAbsolutePath(path))
        throw EDirectoryError("Verzeichnis kann nicht erstellt werden");
    return force(path);
}

}  // namespace fotoschlank
