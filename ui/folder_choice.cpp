#include "ui/folder_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace fotoschlank {

namespace {

// A folder can be shown when it exists and may be listed.
FolderChoice readableFolder(const QString& path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists())
        return {{}, QStringLiteral("Der Ordner „%1“ existiert nicht.").arg(shown)};
    if (!info.isDir())
        return {{}, QStringLiteral("„%1“ ist kein Ordner.").arg(shown)};
    if (!info.isReadable() || !info.isExecutable())
        return {{}, QStringLiteral("Der Ordner „%1“ kann nicht gelesen werden.").arg(shown)};
    return {path, {}};
}

}  // namespace

FolderChoice folderFromArgument(const QString& argument, const QString& workingFolder)
{
    if (argument.isEmpty())
        return {{}, QStringLiteral("Es wurde kein Ordner angegeben.")};
    return readableFolder(QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument)));
}

FolderChoice folderFromDrop(const QMimeData& data)
{
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo item(QDir::cleanPath(url.toLocalFile()));
        return readableFolder(item.isDir() ? item.absoluteFilePath() : item.absolutePath());
    }
    return {};
}

}  // namespace fotoschlank
