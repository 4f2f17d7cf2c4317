// The folder chooser's places on Windows: the user's Desktop, "Dieser PC"
// with the user's folders and every drive with its label.
#include "platform/shell_places.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/windows/shell_api.h"

namespace fotoschlank {
namespace {

QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder;
}

TEST(ShellPlaces_Windows, TheDesktopIsTheUsersDesktop)
{
    const QString desktop = knownFolder(FOLDERID_Desktop);
    ASSERT_FALSE(desktop.isEmpty());
    EXPECT_EQ(platform::desktopFolder().toStdString(), QDir::cleanPath(desktop).toStdString());
    EXPECT_EQ(platform::computerName().toStdString(), "Dieser PC");
}

TEST(ShellPlaces_Windows, DieserPcHoldsTheUsersFoldersThenEveryDrive)
{
    const QList<platform::Place> items = platform::computerItems();
    QStringList drives;
    for (const platform::Place& place : items) {
        if (place.path.size() == 3 && place.path.endsWith(u":/"))
            drives.append(place.path);
    }
    // The drives as the system reports them, in order, each named "... (X:)".
    QStringList expected;
    const DWORD mask = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if (mask & (DWORD{1} << letter))
            expected.append(QString(QChar(u'A' + letter)) + QStringLiteral(":/"));
    }
    EXPECT_EQ(drives.join(u' ').toStdString(), expected.join(u' ').toStdString());
    for (const platform::Place& place : items) {
        if (drives.contains(place.path)) {
            EXPECT_TRUE(place.displayName.endsWith(QStringLiteral(" (") + place.path.left(2) + u')'))
                << place.displayName.toStdString();
        }
    }
    // The user's own folders come first, under their German names.
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first().displayName.toStdString(), "Desktop");
    EXPECT_EQ(items.first().path.toStdString(), QDir::cleanPath(knownFolder(FOLDERID_Desktop)).toStdString());
    QStringList names;
    for (const platform::Place& place : items)
        names.append(place.displayName);
    for (const char* name : {"Dokumente", "Bilder"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
}

}  // namespace
}  // namespace fotoschlank
