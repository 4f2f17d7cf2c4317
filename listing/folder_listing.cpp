#include "listing/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace fotoschlank {

namespace {

// QDir gives an empty list both for an empty folder and for one it cannot
// open; opening it once ourselves tells the two apart.
bool canOpenFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::directory_iterator probe(QFile::encodeName(path).toStdString(), error);
    return !error;
}

}  // namespace

void sortShellItems(QList<ShellItem>& items)
{
    // A fixed German collator: the "C" locale of a bare environment would
    // ignore the numeric mode and compare code points.
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&collator](const ShellItem& a, const ShellItem& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return collator.compare(a.displayName, b.displayName) < 0;
    });
}

QList<ShellItem> listFileSystemFolder(const QString& path, bool* ok)
{
    QList<ShellItem> items;
    const bool readable = QFileInfo(path).isDir() && canOpenFolder(path);
    if (ok)
        *ok = readable;
    if (!readable)
        return items;

    // Without QDir::Hidden, names starting with "." stay out. QDir::System
    // keeps sockets, devices and dangling links, which a file manager shows too.
    const QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    items.reserve(entries.size());
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(u'.'))
            continue;
        ShellItem item;
        item.path = entry.absoluteFilePath();
        item.displayName = entry.fileName();
        item.isFolder = entry.isDir();
        item.size = item.isFolder ? 0 : entry.size();
        item.modified = entry.lastModified();
        items.append(item);
    }
    sortShellItems(items);
    return items;
}

}  // namespace fotoschlank
