// Listing a folder where names are bytes: hidden by a leading ".", links, names that are not UTF-8.
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
using fotoschlank::sortShellItems;
using fotoschlank::test::createFile;
using fotoschlank::test::namesOf;

// Fills a temporary folder, lists it with listFileSystemFolder and checks names, order, kind and
// size of the items. The first slot creates its entries through Qt; the second uses system calls,
// because its names are raw bytes. Items are checked by index, so both slots rely on the listing
// arriving already sorted, folders first.
class FolderListingNamesTest : public QObject {
    Q_OBJECT

private slots:
    void listsEntriesWithoutHiddenOnes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(createFile(dir.filePath("Foto.JPG"), "12345"));
        QVERIFY(createFile(dir.filePath(".versteckt.jpg")));
        // A folder named like a picture: its kind has to come from the file system, not from the
        // ending.
        QVERIFY(QDir(dir.path()).mkdir("Urlaub.jpg"));
        QVERIFY(QDir(dir.path()).mkdir(".cache"));
        // The link's target does not exist, and the link must be listed all the same.
        QVERIFY(QFile::link(dir.filePath("fehlt"), dir.filePath("verwaist.jpg")));

        const auto listing = listFileSystemFolder(dir.path());
        QVERIFY(listing);
        const QList<ShellItem>& items = *listing;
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
        // A trailing "/" marks the entry to be made as a folder.
        for (const char* name : {"M\xfcnchen.jpg", "caf\xe9.JPG", "M\xc3\xbcnchen.jpg", "Ordner \xe4/"}) {
            const std::string path = folder + "/" + name;
            if (path.back() == '/') {
                QVERIFY(::mkdir(path.c_str(), 0700) == 0);
            } else {
                // O_EXCL makes the test fail if two of these names were to meet in one file.
                const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                QVERIFY(fd >= 0);
                QCOMPARE(::write(fd, "abc", 3), ssize_t(3));
                ::close(fd);
            }
        }

        const auto listing = listFileSystemFolder(dir.path());
        QVERIFY(listing);
        const QList<ShellItem>& items = *listing;
        // Display names are lossy, so this checks only what is shown and in which order; the bytes
        // are compared below.
        QCOMPARE(namesOf(items), (QStringList{"Ordner \ufffd", "caf\ufffd.JPG", "München.jpg", "M\ufffdnchen.jpg"}));
        QStringList nativeNames;
        for (const ShellItem& item : items) {
            const std::string native = nativePath(item.path);
            // The prefix must match before it is cut off, or substr would start at the wrong
            // place.
            QVERIFY(native.rfind(folder + "/", 0) == 0);
            // Latin-1 maps each byte to one character, so no difference is lost: FC stays one
            // character, C3 BC becomes two.
            nativeNames.append(QString::fromLatin1(QByteArray::fromStdString(native.substr(folder.size() + 1))));
        }
        QCOMPARE(nativeNames,
                 (QStringList{QString::fromLatin1("Ordner \xe4"), QString::fromLatin1("caf\xe9.JPG"),
                              QString::fromLatin1("M\xc3\xbcnchen.jpg"), QString::fromLatin1("M\xfcnchen.jpg")}));
        QVERIFY(items.at(0).isFolder);
        // The three bytes written above: the size was found for a name that is not UTF-8.
        QCOMPARE(items.at(3).size, 3);
        std::filesystem::remove_all(folder);  // QTemporaryDir cannot remove these names
    }
};

QTEST_GUILESS_MAIN(FolderListingNamesTest)
#include "folder_listing_names_test.moc"
