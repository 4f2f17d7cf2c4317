// Listing one file-system folder the way the folder view shows it: hidden
// entries (names starting with ".") left out, folders before files, each group
// in natural, case-insensitive name order ("Bild2" before "Bild10"). The
// listing is synchronous, so a count taken right after it is exact.
// Qt Core only, for the folder view; the command-line tool lists without Qt
// through listing/view_order.h.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "platform/result.h"

namespace fotoschlank {

struct ShellItem {
    // Full path, for a virtual folder its display name. A name that is not
    // UTF-8 keeps its bytes (listing/native_path.h): nativePath(path) is the
    // file system's name of the entry.
    QString path;
    QString displayName;  // what the view shows in the first column; readable
    bool isFolder = false;
    bool isVirtual = false;  // no file-system path behind it ("Computer")
    qint64 size = 0;         // bytes, files only
    QDateTime modified;
};

// Sorts as the view does: folders first, then by natural case-insensitive name.
void sortShellItems(QList<ShellItem>& items);

// Lists a file-system folder, or gives the system error of one that cannot
// be listed; no message is shown.
platform::Result<QList<ShellItem>> listFileSystemFolder(const QString& path);

}  // namespace fotoschlank
