#include "ui/folder_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "listing/native_path.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace fotoschlank {

namespace {

// A folder can be shown when it exists and may be listed; `path` is absolute
// and has no "." or ".." left.
FolderChoice readableFolder(const std::string& path)
{
    const QString folder = pathFromNative(path);
    const QString shown = QDir::toNativeSeparators(readableName(folder));
    switch (platform::entryKind(path, true)) {
    case platform::EntryKind::Missing:
        return {{}, QStringLiteral("Der Ordner „%1“ existiert nicht.").arg(shown)};
    case platform::EntryKind::File:
    case platform::EntryKind::Other:
        return {{}, QStringLiteral("„%1“ ist kein Ordner.").arg(shown)};
    case platform::EntryKind::Folder:
        break;
    }
    if (!platform::mayListFolder(path))
        return {{}, QStringLiteral("Der Ordner „%1“ kann nicht gelesen werden.").arg(shown)};
    return {folder, {}};
}

}  // namespace

FolderChoice folderFromArgument(const std::string& argument)
{
    if (argument.empty())
        return {{}, QStringLiteral("Es wurde kein Ordner angegeben.")};
    const auto absolute = platform::normalAbsolutePath(argument);
    // Without a working folder a relative name leads nowhere.
    return readableFolder(absolute ? *absolute : argument);
}

FolderChoice folderFromDrop(const QMimeData& data)
{
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo item(QDir::cleanPath(url.toLocalFile()));
        return readableFolder(nativePath(item.isDir() ? item.absoluteFilePath() : item.absolutePath()));
    }
    return {};
}

}  // namespace fotoschlank
