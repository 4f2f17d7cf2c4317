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

platform::Result<void> force(std::string path)
{
    if (path.empty())
        throw EDirectoryError("Verzeichnis kann nicht erstellt werden");
    if (platform::isPathSeparator(path.back()))
        path.pop_back();
    if (path.size() <= platform::kLongestRoot || isFolder(path))
        return {};
    const std::string parent = path.substr(0, path.find_last_of(platform::kNameDelimiters) + 1);
    if (parent == path)
        return {};
    if (auto above = force(parent); !above)
        return above;
    const auto made = platform::makeFolder(path);
    // Another job of the same run may have created it a moment ago.
    if (!made && made.error() == platform::kErrorAlreadyExists && isFolder(path))
        return {};
    return made;
}

}  // namespace

platform::Result<void> ForceDirectoriesFor(const std::string& path)
{
    // A display name of a virtual folder is no path: nothing may be created
    // relative to the working folder.
    if (!platform::isAbsolutePath(path))
        throw EDirectoryError("Verzeichnis kann nicht erstellt werden");
    return force(path);
}

bool ForceDirectories(const std::string& path)
{
    return ForceDirectoriesFor(path).ok();
}

}  // namespace fotoschlank
