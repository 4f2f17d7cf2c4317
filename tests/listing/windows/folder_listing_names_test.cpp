// Listing a folder the Windows way: hidden and system entries stay out, a
// leading "." hides nothing, names in every script come out as they are.
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "listing/folder_listing.h"
#include "listing/native_path.h"
#include "tests/listing/listing_test_support.h"

using fotoschlank::listFileSystemFolder;
using fotoschlank::nativePath;
using fotoschlank::ShellItem;
using fotoschlank::test::createFile;
using fotoschlank::test::namesOf;

namespace {

// Creates entries in temporary folders, marks some of them through the Windows attribute call, and
// checks what listFileSystemFolder returns. The helper converts a Qt path to backslashes and can
// pass its UTF-16 text directly, since wchar_t has 16 bits on Windows. Attributes are set after an
// entry exists and before the folder is listed. The last slot reads the real root of drive C:
// instead of a folder of its own.
bool setAttributes(const QString& path, DWORD attributes)
{
    return ::SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), attributes);
}

}  // namespace

class FolderListingNamesTest : public QObject {
    Q_OBJECT

private slots:
    void hiddenAndSystemEntriesStayOut()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(createFile(dir.filePath("Foto.JPG"), "12345"));
        // Unlike the hidden entries below, this one must appear in the listing.
        QVERIFY(createFile(dir.filePath(".punkt.jpg")));
        QVERIFY(createFile(dir.filePath("versteckt.jpg")));
        QVERIFY(createFile(dir.filePath("desktop.ini")));
        QVERIFY(QDir(dir.path()).mkdir("Urlaub.jpg"));
        QVERIFY(QDir(dir.path()).mkdir("Verborgen"));
        QVERIFY(setAttributes(dir.filePath("versteckt.jpg"), FILE_ATTRIBUTE_HIDDEN));
        // Carries both attributes, while versteckt.jpg and the folder Verborgen are hidden without
        // being system entries.
        QVERIFY(setAttributes(dir.filePath("desktop.ini"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
        QVERIFY(setAttributes(dir.filePath("Verborgen"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));

        const auto listing = listFileSystemFolder(dir.path());
        QVERIFY(listing);
        const QList<ShellItem>& items = *listing;
        // Three of the six entries remain: the folder first, then the files, with "." ahead of the
        // letters.
        QCOMPARE(namesOf(items), (QStringList{"Urlaub.jpg", ".punkt.jpg", "Foto.JPG"}));
        // Qt's spelling with "/"; the program's own with "\".
        QCOMPARE(items.at(0).path, dir.path() + "/Urlaub.jpg");
        // Index 2 is Foto.JPG, the file with five bytes of content that the size check below
        // expects.
        QCOMPARE(QString::fromStdString(nativePath(items.at(2).path)),
                 QDir::toNativeSeparators(dir.filePath("Foto.JPG")));
        QVERIFY(items.at(0).isFolder);
        QVERIFY(!items.at(2).isFolder);
        QCOMPARE(items.at(2).size, 5);
        QVERIFY(items.at(2).modified.isValid());
        // An hour leaves room for a slow run but still catches a time counted from a wrong epoch
        // or off by several hours.
        QVERIFY(qAbs(items.at(2).modified.secsTo(QDateTime::currentDateTime())) < 3600);
    }

    void namesInEveryScript()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The camera lies outside the 16-bit range and takes two UTF-16 units, so a name cut or
        // converted unit by unit would show up here.
        const QStringList names = {QStringLiteral("Grüße.jpg"), QStringLiteral("Ελλάδα.jpg"),
                                   QStringLiteral("東京.jpg"), QStringLiteral("Urlaub 📷.jpg")};
        for (const QString& name : names)
            QVERIFY(createFile(dir.filePath(name), "abc"));
        const auto listing = listFileSystemFolder(dir.path());
        QVERIFY(listing);
        const QList<ShellItem>& items = *listing;
        QStringList listed = namesOf(items);
        QStringList expected = names;
        // Both lists are put in plain QString order, so this slot tests which names are listed and
        // not how scripts sort against each other.
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
        for (const ShellItem& item : items) {
            QCOMPARE(item.size, 3);
            // Looks the file up again by the listed path, so the path itself has to be usable and
            // not just the display name.
            QVERIFY(QFile::exists(item.path));
        }
    }

    void driveRootsAreListed()
    {
        const auto listing = listFileSystemFolder(QStringLiteral("C:/"));
        QVERIFY(listing);
        const QList<ShellItem>& items = *listing;
        // Needs a Windows folder on drive C:, in whatever case it is spelled.
        QVERIFY(namesOf(items).contains(QStringLiteral("windows"), Qt::CaseInsensitive));
        for (const ShellItem& item : items)
            QVERIFY2(item.path.startsWith(u"C:/") && !item.path.startsWith(u"C://"), qPrintable(item.path));
    }
};

QTEST_GUILESS_MAIN(FolderListingNamesTest)
#include "folder_listing_names_test.moc"
