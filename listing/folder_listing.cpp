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

QList<ShellItem> listFileSystemFolder(const QString& path, bool* ok, int* error)
{
    // Read through the file system's bytes, not QDir: QDir leaves out names
    // that are not valid UTF-8, and every entry must be listed.
    int failure = path.isEmpty() ? platform::kErrorNotFound : 0;
    const std::string folder = path.isEmpty() ? std::string() : platform::absolutePath(nativePath(path), failure);
    std::vector<platform::FolderEntry> entries;
    if (failure == 0)
        failure = platform::listFolder(folder, entries);
    const bool listed = failure == 0;
    if (ok)
        *ok = listed;
    if (error)
        *error = failure;
    QList<ShellItem> items;
    if (!listed)
        return items;

    const std::string prefix = platform::isPathSeparator(folder.back()) ? folder : folder + platform::kPathSeparator;
    for (const platform::FolderEntry& entry : entries) {
        ShellItem item;
        item.path = pathFromNative(prefix + entry.name);
        item.displayName = readableName(pathFromNative(entry.name));
        item.isFolder = entry.isFolder;
        item.size = entry.known && !entry.isFolder ? qint64(entry.size) : 0;
        if (entry.known)
            item.modified = QDateTime::fromMSecsSinceEpoch(entry.modifiedMilliseconds);
        items.append(item);
    }
    sortShellItems(items);
    return items;
}

}  // namespace fotoschlank
