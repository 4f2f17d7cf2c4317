// Listing and sorting of one file-system folder, without widgets.
#include "listing/folder_listing.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "listing/native_path.h"

using fotoschlank::listFileSystemFolder;
using fotoschlank::nativePath;
using fotoschlank::ShellItem;
using fotoschlank::sortShellItems;

namespace {

QStringList namesOf(const QList<ShellItem>& items)
{
    QStringList names;
    for (const ShellItem& item : items)
        names.append(item.displayName);
    return names;
}

void createFile(const QString& path, const QByteArray& bytes = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class FolderListingTest : public QObject {
    Q_OBJECT

private slots:
    void listsEntriesWithoutHiddenOnes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        createFile(dir.filePath("Foto.JPG"), "12345");
        createFile(dir.filePath(".versteckt.jpg"));
        QVERIFY(QDir(dir.path()).mkdir("Urlaub.jpg"));
        QVERIFY(QDir(dir.path()).mkdir(".cache"));
        QVERIFY(QFile::link(dir.filePath("fehlt"), dir.filePath("verwaist.jpg")));

        bool ok = false;
        const QList<ShellItem> items = listFileSystemFolder(dir.path(), &ok);
        QVERIFY(ok);
        QCOMPARE(namesOf(items), (QStringList{"Urlaub.jpg", "Foto.JPG", "verwaist.jpg"}));
        QCOMPARE(items.at(0).path, dir.path() + "/Urlaub.jpg");
        QVERIFY(items.at(0).isFolder);
        QVERIFY(!items.at(1).isFolder);
        QCOMPARE(items.at(1).size, 5);
        QVERIFY(items.at(1).modified.isValid());
        QVERIFY(!items.at(1).isVirtual);
    }

    void namesThatAreNotUtf8_areListedWithTheirBytes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string folder = QFile::encodeName(dir.path()).toStdString();
        for (const char* name : {"M\xfcnchen.jpg", "caf\xe9.JPG", "M\xc3\xbcnchen.jpg", "Ordner \xe4/"}) {
            const std::string path = folder + "/" + name;
            if (path.back() == '/') {
                QVERIFY(::mkdir(path.c_str(), 0700) == 0);
            } else {
                const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                QVERIFY(fd >= 0);
                QCOMPARE(::write(fd, "abc", 3), ssize_t(3));
                ::close(fd);
            }
        }

        bool ok = false;
        const QList<ShellItem> items = listFileSystemFolder(dir.path(), &ok);
        QVERIFY(ok);
        QCOMPARE(namesOf(items), (QStringList{"Ordner \ufffd", "caf\ufffd.JPG", "München.jpg", "M\ufffdnchen.jpg"}));
        QStringList nativeNames;
        for (const ShellItem& item : items) {
            const std::string native = nativePath(item.path);
            QVERIFY(native.rfind(folder + "/", 0) == 0);
            nativeNames.append(QString::fromLatin1(QByteArray::fromStdString(native.substr(folder.size() + 1))));
        }
        QCOMPARE(nativeNames,
                 (QStringList{QString::fromLatin1("Ordner \xe4"), QString::fromLatin1("caf\xe9.JPG"),
                              QString::fromLatin1("M\xc3\xbcnchen.jpg"), QString::fromLatin1("M\xfcnchen.jpg")}));
        QVERIFY(items.at(0).isFolder);
        QCOMPARE(items.at(3).size, 3);
        std::filesystem::remove_all(folder);  // QTemporaryDir cannot remove these names
    }

    void emptyFolderIsReadable()
    {
        QTemporaryDir dir;
        bool ok = false;
        QVERIFY(listFileSystemFolder(dir.path(), &ok).isEmpty());
        QVERIFY(ok);
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing") << "gibt-es-nicht";
        QTest::newRow("a file") << "datei.jpg";
    }

    void unreadable()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        createFile(dir.filePath("datei.jpg"));
        bool ok = true;
        int error = 0;
        QVERIFY(listFileSystemFolder(dir.filePath(relative), &ok, &error).isEmpty());
        QVERIFY(!ok);
        QCOMPARE(error, relative == "datei.jpg" ? ENOTDIR : ENOENT);      // the reason, for messages
        QVERIFY(listFileSystemFolder(dir.filePath(relative)).isEmpty());  // ok is optional
        QVERIFY(listFileSystemFolder(QString(), &ok).isEmpty());
        QVERIFY(!ok);
    }

    void sorting_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers") << QStringList{} << QStringList{"Bild10", "Bild2", "Bild1"}
                                 << QStringList{"Bild1", "Bild2", "Bild10"};
        QTest::newRow("case") << QStringList{} << QStringList{"b", "A", "a2", "C"} << QStringList{"A", "a2", "b", "C"};
        QTest::newRow("folders first") << QStringList{"zz", "Mm"} << QStringList{"aa", "00"}
                                       << QStringList{"Mm", "zz", "00", "aa"};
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
        for (const QString& name : folders)
            items.append(ShellItem{"/x/" + name, name, true, false, 0, {}});
        sortShellItems(items);
        QCOMPARE(namesOf(items), expected);
    }
};

QTEST_GUILESS_MAIN(FolderListingTest)
#include "folder_listing_test.moc"
