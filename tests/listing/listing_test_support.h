// What the listing tests share: the names a listing shows, and files made
// for it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include "listing/folder_listing.h"

namespace fotoschlank::test {

inline QStringList namesOf(const QList<ShellItem>& items)
{
    QStringList names;
    for (const ShellItem& item : items)
        names.append(item.displayName);
    return names;
}

// A file holding `bytes`; false when it cannot be written.
[[nodiscard]] inline bool createFile(const QString& path, const QByteArray& bytes = {})
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace fotoschlank::test
