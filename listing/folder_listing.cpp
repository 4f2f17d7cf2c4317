/*
 * Turns a folder's directory entries into sorted ShellItems. The path becomes native bytes, then
 * absolute, and the folder is read in one call; if either of these steps fails, its system error
 * is returned instead of a list. Each entry name is converted twice, losslessly for path and
 * readably for displayName, and sorting by the latter comes last.
 */
#include "listing/folder_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "listing/native_path.h"
#include "listing/view_order.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/system_error.h"

namespace fotoschlank {

void sortShellItems(QList<ShellItem>& items)
{
    sortInViewOrder(
        items, [](const ShellItem& item) { return item.isFolder; },
        [](const ShellItem& item) { return utf16Of(item.displayName); });
}

platform::Result<QList<ShellItem>> listFileSystemFolder(const QString& path)
{
    // Read through the file system's bytes, not QDir: QDir leaves out names
    // that are not valid UTF-8, and every entry must be listed.
    if (path.isEmpty())
        return platform::SystemError{platform::kErrorNotFound};
    const auto absolute = platform::absolutePath(nativePath(path));
    if (!absolute)
        return platform::SystemError{absolute.error()};
    const std::string& folder = *absolute;
    const auto entries = platform::listFolder(folder);
    if (!entries)
        return platform::SystemError{entries.error()};

    QList<ShellItem> items;
    // A root such as "/" already ends in a separator; adding another would give "//a.jpg" instead
    // of "/a.jpg".
    const std::string prefix = platform::isPathSeparator(folder.back()) ? folder : folder + platform::kPathSeparator;
    for (const platform::FolderEntry& entry : *entries) {
        ShellItem item;
        item.path = pathFromNative(prefix + entry.name);
        item.displayName = readableName(pathFromNative(entry.name));
        item.isFolder = entry.isFolder;
        // An entry whose status is not known is still listed, with size 0 and an invalid QDateTime
        // as modified.
        item.size = entry.known && !entry.isFolder ? qint64(entry.size) : 0;
        if (entry.known)
            item.modified = QDateTime::fromMSecsSinceEpoch(entry.modifiedMilliseconds);
        items.append(item);
    }
    sortShellItems(items);
    return items;
}

}  // namespace fotoschlank
