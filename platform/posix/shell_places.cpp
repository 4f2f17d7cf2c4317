#include "platform/shell_places.h"

#include <algorithm>
#include <utility>

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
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

void openDocument(const std::string& path, QObject* context, std::function<void()> failed)
{
    // From the bytes: a name that is not UTF-8 must reach the opening program unchanged.
    const QByteArray bytes = QByteArray::fromStdString(path);
    const QUrl url = QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
    // xdg-open, as Qt's QDesktopServices::openUrl would start it, but watched:
    // Qt starts it detached and never learns that it found no program for the
    // file. The program it starts inherits our output channels, so it
    // outlives no pipe of ours.
    auto* process = new QProcess(context);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, context,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed();
                     });
    QObject::connect(process, &QProcess::errorOccurred, context, [process, url, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        // No xdg-open: Qt may still know another way.
        if (!QDesktopServices::openUrl(url))
            failed();
    });
    process->start(QStringLiteral("xdg-open"), {QString::fromLatin1(url.toEncoded())});
}

}  // namespace fotoschlank::platform
