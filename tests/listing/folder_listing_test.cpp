// Listing and sorting of one file-system folder, without widgets.
#include "listing/folder_listing.h"

#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/listing/listing_test_support.h"

using fotoschlank::listFileSystemFolder;
using fotoschlank::ShellItem;
using fotoschlank::sortShellItems;
using fotoschlank::test::createFile;
using fotoschlank::test::namesOf;

// Lists real temporary folders with listFileSystemFolder and sorts hand-built items with
// sortShellItems, so the order is checked without touching a disk. A slot ending in _data supplies
// the rows, and Qt Test runs the slot of the same name once per row. The slots share no state.
class FolderListingTest : public QObject {
    Q_OBJECT

private slots:
    void emptyFolderIsReadable()
    {
        QTemporaryDir dir;
        const auto listed = listFileSystemFolder(dir.path());
        // An empty folder is a success with no items, which the result keeps apart from a failure.
        QVERIFY(listed);
        QVERIFY(listed->isEmpty());
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing") << "gibt-es-nicht";
        // unreadable() creates this file, so the row reaches a path that exists but is no folder.
        QTest::newRow("a file") << "datei.jpg";
    }

    void unreadable()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        QVERIFY(createFile(dir.filePath("datei.jpg")));
        const auto listed = listFileSystemFolder(dir.filePath(relative));
        QVERIFY(!listed);
        QVERIFY(listed.error() != 0);  // the reason, for messages
        // An empty path must fail too; QDir would take it for the current folder.
        QVERIFY(!listFileSystemFolder(QString()));
    }

    void sorting_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        // Digits count as numbers: character by character, Bild10 would come before Bild2.
        QTest::newRow("numbers") << QStringList{} << QStringList{"Bild10", "Bild2", "Bild1"}
                                 << QStringList{"Bild1", "Bild2", "Bild10"};
        QTest::newRow("case") << QStringList{} << QStringList{"b", "A", "a2", "C"} << QStringList{"A", "a2", "b", "C"};
        QTest::newRow("folders first") << QStringList{"zz", "Mm"} << QStringList{"aa", "00"}
                                       << QStringList{"Mm", "zz", "00", "aa"};
        // By code point "Öl" would land behind "Zug".
        QTest::newRow("umlauts") << QStringList{} << QStringList{"Zug", "Öl", "Ober", "Apfel"}
                                 << QStringList{"Apfel", "Ober", "Öl", "Zug"};
    }

    void sorting()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QList<ShellItem> items;
        for (const QString& name : files)
            items.append(ShellItem{"/x/" + name, name, false, false, 0, {}});
        // Folders go in last, so "folders first" starts as aa, 00, zz, Mm and passes only if the
        // sort moves them up.
        for (const QString& name : folders)
            items.append(ShellItem{"/x/" + name, name, true, false, 0, {}});
        sortShellItems(items);
        QCOMPARE(namesOf(items), expected);
    }
};

QTEST_GUILESS_MAIN(FolderListingTest)
#include "folder_listing_test.moc"
