// Listing one file-system folder the way the folder view shows it: hidden
// entries (names starting with ".") left out, folders before files, each group
// in natural, case-insensitive name order ("Bild2" before "Bild10"). The
// listing is synchronous, so a count taken right after it is exact.
// Qt Core only: the command-line tool shares it with the folder view.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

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

// Lists a file-system folder. When it cannot be listed the result is empty,
// *ok (when given) is false and *error (when given) the system error; no
// message is shown.
QList<ShellItem> listFileSystemFolder(const QString& path, bool* ok = nullptr, int* error = nullptr);

}  // namespace fotoschlank
