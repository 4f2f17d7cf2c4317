#include "platform/shell_places.h"

#include <QDir>
#include <QMetaObject>
#include <QObject>

#include "platform/windows/shell_api.h"
#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

namespace {

QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(path)));
    ::CoTaskMemFree(path);
    return folder;
}

// What Explorer calls a drive without a label.
QString driveKind(UINT type)
{
    switch (type) {
    case DRIVE_REMOVABLE:
        return QStringLiteral("Wechseldatenträger");
    case DRIVE_REMOTE:
        return QStringLiteral("Netzlaufwerk");
    case DRIVE_CDROM:
        return QStringLiteral("DVD-Laufwerk");
    case DRIVE_RAMDISK:
        return QStringLiteral("RAM-Datenträger");
    default:
        return QStringLiteral("Lokaler Datenträger");
    }
}

}  // namespace

QString desktopFolder()
{
    const QString desktop = knownFolder(FOLDERID_Desktop);
    return desktop.isEmpty() ? QDir::cleanPath(QDir::homePath()) : desktop;
}

QString computerName()
{
    return QStringLiteral("Dieser PC");
}

QList<Place> computerItems()
{
    QList<Place> items;
    const struct {
        const GUID* id;
        const char16_t* name;
    } userFolders[] = {
        {&FOLDERID_Desktop, u"Desktop"}, {&FOLDERID_Documents, u"Dokumente"}, {&FOLDERID_Downloads, u"Downloads"},
        {&FOLDERID_Pictures, u"Bilder"}, {&FOLDERID_Music, u"Musik"},         {&FOLDERID_Videos, u"Videos"},
    };
    for (const auto& folder : userFolders) {
        const QString path = knownFolder(*folder.id);
        if (!path.isEmpty() && QDir(path).exists())
            items.append({path, QString::fromUtf16(folder.name)});
    }

    const DWORD drives = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if (!(drives & (DWORD{1} << letter)))
            continue;
        const wchar_t root[] = {wchar_t(L'A' + letter), L':', L'\\', L'\0'};
        wchar_t label[MAX_PATH + 1] = {};
        // An empty DVD drive has no volume: it is shown all the same.
        if (!::GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
            label[0] = L'\0';
        const QString name = label[0] ? QString::fromWCharArray(label) : driveKind(::GetDriveTypeW(root));
        const QString drive = QString(QChar(u'A' + letter)) + u':';
        items.append({drive + u'/', name + QStringLiteral(" (") + drive + u')'});
    }
    return items;
}

void openDocument(const std::string& path, QObject* context, std::function<void()> failed)
{
    // The shell's default verb for the file; the shell takes no \\?\ paths.
    // It answers at once whether a program took the file; the answer reaches
    // the caller from the event loop, as on other systems.
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, nullptr, windows::fullPath(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        QMetaObject::invokeMethod(
            context, [failed] { failed(); }, Qt::QueuedConnection);
}

}  // namespace fotoschlank::platform
