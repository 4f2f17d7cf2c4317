// How a shell item looks in the folder widgets: its small icon and the texts
// of the detail columns.
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

#include "listing/folder_listing.h"

namespace fotoschlank {

// Icons from QFileIconProvider, looked up once per kind of item: a folder of
// thousands of photos would otherwise ask the icon theme thousands of times.
class ShellIconCache {
public:
    QIcon iconFor(const ShellItem& item, bool isDrive = false);

private:
    QHash<QString, QIcon> icons_;
    QString desktop_;  // looked up once: it means reading the user's folder settings
};

QString sizeText(const ShellItem& item);                        // "" for folders
QString typeText(const ShellItem& item, bool isDrive = false);  // "Dateiordner", "JPG-Datei", ...
QString modifiedText(const ShellItem& item);                    // "16.12.2026 23:45"; "" when unknown

}  // namespace fotoschlank
