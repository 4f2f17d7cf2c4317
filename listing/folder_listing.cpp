#include "listing/folder_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QCollator>
#include <QLocale>

#include "listing/native_path.h"
#include "listing/natural_order.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/system_error.h"

namespace fotoschlank {

void sortShellItems(QList<ShellItem>& items)
{
    const auto sortBy = [&items](const auto& compare) {
        std::stable_sort(items.begin(), items.end(), [&compare](const ShellItem& a, const ShellItem& b) {
            if (a.isFolder != b.isFolder)
                return a.isFolder;
            return compare(a.displayName, b.displayName) < 0;
        });
    };
    // The collator's data is loaded only for names that need it.
    if (platform::kCollatorOrdersAsciiNaturally && std::all_of(items.cbegin(), items.cend(), [](const ShellItem& item) {
            return orderableWithoutCollator(item.displayName);
        })) {
        sortBy(compareNaturally);
        return;
    }
    // A fixed German collator: the "C" locale of a bare environment would
    // ignore the numeric mode and compare code points.
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    sortBy([&collator](const QString& a, const QString& b) { return collator.compare(a, b); });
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
