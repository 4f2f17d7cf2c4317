#include "platform/shell_places.h"

#include <algorithm>

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

namespace fotoschlank::platform {

QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return QDir::cleanPath(desktop);
    return QDir::cleanPath(QDir::homePath());
}

QString computerName()
{
    return QStringLiteral("Computer");
}

QList<Place> computerItems()
{
    QList<Place> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(volume.rootPath());
        // Pseudo file systems (proc, tmpfs, overlay) have no device node, and
        // containers bind-mount single files: neither is a drive.
        if (root == u"/" || !volume.isValid() || !volume.isReady() || !volume.device().startsWith("/dev/") ||
            !QFileInfo(root).isDir())
            continue;
        const bool known =
            std::any_of(volumes.cbegin(), volumes.cend(), [&root](const Place& place) { return place.path == root; });
        if (!known)
            volumes.append({root, volume.displayName()});
    }
    std::sort(volumes.begin(), volumes.end(), [](const Place& a, const Place& b) { return a.path < b.path; });
    volumes.prepend({QStringLiteral("/"), QStringLiteral("/")});
    return volumes;
}

void openDocument(const std::string& path)
{
    // From the bytes: a name that is not UTF-8 must reach the opening program unchanged.
    const QByteArray bytes = QByteArray::fromStdString(path);
    QDesktopServices::openUrl(QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/")));
}

}  // namespace fotoschlank::platform
