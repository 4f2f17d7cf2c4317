/*
 * Turns a shell item into what its row shows: an icon and German texts for size, type and date.
 * The icon cache reduces an item to a key for its kind or suffix and asks the icon provider only
 * when that key is new. The text functions keep no state about items.
 */
#include "ui/shell/shell_item_look.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>

#include "ui/shell/shell_folders.h"

namespace fotoschlank {

namespace {

const QLocale& german()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

}  // namespace

QIcon ShellIconCache::iconFor(const ShellItem& item, bool isDrive)
{
    if (desktop_.isEmpty())
        desktop_ = desktopPath();
    QString key;
    // The special cases come before the plain folder test, which would otherwise swallow the
    // desktop and drives. Files share a key by lower-case suffix, so "a.JPG" and "b.jpg" both give
    // "jpg".
    if (item.isVirtual)
        key = QStringLiteral("<computer>");
    else if (item.isFolder && item.path == desktop_)
        key = QStringLiteral("<desktop>");
    else if (isDrive)
        key = QStringLiteral("<drive>");
    else if (item.isFolder)
        key = QStringLiteral("<folder>");
    else
        key = QFileInfo(item.path).suffix().toLower();

    const auto found = icons_.constFind(key);
    if (found != icons_.constEnd())
        return *found;

    const QFileIconProvider provider;
    QIcon icon;
    if (key == u"<computer>")
        icon = provider.icon(QAbstractFileIconProvider::Computer);
    else if (key == u"<desktop>")
        icon = provider.icon(QAbstractFileIconProvider::Desktop);
    else if (key == u"<drive>")
        icon = provider.icon(QAbstractFileIconProvider::Drive);
    else if (key == u"<folder>")
        icon = provider.icon(QAbstractFileIconProvider::Folder);
    else
        icon = provider.icon(QFileInfo(item.path));
    // The first file of a suffix supplies the icon for all later ones.
    icons_.insert(key, icon);
    return icon;
}

QString sizeText(const ShellItem& item)
{
    if (item.isFolder)
        return {};
    // Whole kilobytes rounded up, as file managers on the desktop count them.
    const qint64 kilobytes = (item.size + 1023) / 1024;
    // 1 byte gives "1 KB", and 1234567 bytes give "1.206 KB" with the German group separator.
    return german().toString(kilobytes) + QStringLiteral(" KB");
}

QString typeText(const ShellItem& item, bool isDrive)
{
    if (isDrive)
        return QStringLiteral("Lokaler Datenträger");
    if (item.isVirtual)
        return QStringLiteral("Systemordner");
    if (item.isFolder)
        return QStringLiteral("Dateiordner");
    // Only the part after the last dot counts: "a.tar.gz" becomes "GZ-Datei".
    const QString suffix = QFileInfo(item.displayName).suffix();
    return suffix.isEmpty() ? QStringLiteral("Datei") : suffix.toUpper() + QStringLiteral("-Datei");
}

QString modifiedText(const ShellItem& item)
{
    if (!item.modified.isValid())
        return {};
    return german().toString(item.modified, QStringLiteral("dd.MM.yyyy HH:mm"));
}

}  // namespace fotoschlank
