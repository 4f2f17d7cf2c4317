// Start-up as main() does it: a folder on the command line is chosen and
// counted as if the user had picked it, a bad one gives a German message and
// the usual start; a folder dropped on the window is chosen the same way and
// refused during a run; Qt's own texts speak German.
#include "ui/start_up.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "listing/native_path.h"
#include "run/batch_run.h"
#include "tests/support/fixture_copy.h"
#include "tests/support/gui_test_main.h"
#include "tests/ui/box_answerer.h"
#include "ui/command_line.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"

namespace fotoschlank {
namespace {

using test::BoxAnswerer;

// Starts the program's windows against a fresh temporary folder and compares what a user would
// see: the chooser's path, the view's path and items, the count label and the message boxes. The
// default folder is read once before the tests, then each test gets its own fixture folder, calls
// startUp() or sends a drop, and checks the widgets. The windows must go before the folder they
// show, and a changed working folder has to be put back, so the clean-up after each test keeps a
// fixed order.
const QString testdata = QStringLiteral(FOTOSCHLANK_TESTDATA);
// The label's text while nothing has been counted. Finding it after start-up shows that no folder
// was chosen on the user's behalf.
const QString noCount = QStringLiteral("Anzahl der JPG-Dateien:");

// Rows in the _data slots are built before init() has made the folder for that row, so they cannot
// hold real paths. They carry the placeholders <folder> and <dir>, which expand() replaces inside
// the test itself.
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Where a start without an argument puts chooser and view.
        TForm1 plain;
        // Read from a real form instead of being written down, because the default folder depends
        // on the machine. Later tests compare against it to show that the choice was left alone.
        desktop = plain.folderChooser()->path();
        QVERIFY(!desktop.isEmpty());
    }

    void init()
    {
        // A new folder for every test and every data row: a run adds a Komprimiert folder to it,
        // which would otherwise upset the next test's item count.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Three JPEGs by the name rule among five items.
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("Ordner mit Ümlaut/Unter")));
        // Built without a trailing slash, the form in which the tests expect chooser and view to
        // report it.
        folder = dir->filePath(QStringLiteral("Ordner mit Ümlaut"));
        // Unter and these four files make the five items. All four hold the same JPEG bytes, so
        // only the names decide the count of 3: c.jpg.bak is in it although it does not end in
        // .jpg, d.png is not.
        for (const char* name : {"a.jpg", "B.JPG", "c.jpg.bak", "d.png"})
            FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", folder + "/" + QString::fromUtf8(name));
        // The working folder belongs to the whole process, and some tests change it.
        working = QDir::currentPath();
    }
    // Runs after a failed check too, since QVERIFY and QCOMPARE merely return from the test slot.
    void cleanup()
    {
        // First, so that no window is left showing a folder that is being removed.
        windows.reset();
        // Before the removal, because the working folder may lie inside the temporary one. Windows
        // refuses to delete a folder in use like that, and elsewhere the process would be left in
        // a folder that no longer exists.
        QDir::setCurrent(working);
        dir.reset();
    }

    void withoutArgumentTheUsualStart()
    {
        // Made before startUp() so that a box opened during start-up is recorded as well.
        BoxAnswerer answerer;
        windows = startUp(std::nullopt);
        QVERIFY(windows->Form1.isVisible());
        QVERIFY(!windows->Form2.isVisible());
        QCOMPARE(windows->Form1.folderChooser()->path(), desktop);
        QCOMPARE(windows->Form1.jpegCountLabel()->text(), noCount);
        // Lets the event loop run for a moment, so that a message posted for later would also be
        // seen.
        QTest::qWait(30);
        QVERIFY(answerer.seen().empty());
    }

    void folderArgumentIsChosenAndCounted_data()
    {
        // A row's second column is the folder to change to first; empty means that the working
        // folder stays as it is.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("workingFolder");
        QTest::newRow("absolute") << "<folder>"
                                  << "";
        QTest::newRow("absolute with a trailing slash") << "<folder>/"
                                                        << "";
        QTest::newRow("relative to the working folder") << "Ordner mit Ümlaut"
                                                        << "<dir>";
        // From <dir>/Ordner mit Ümlaut/Unter, the two ".." lead up to <dir>, and the rest leads
        // down again to the fixture folder. The dots and the trailing slash must be gone from the
        // path shown.
        QTest::newRow("relative with dots") << "./../../Ordner mit Ümlaut/"
                                            << "<folder>/Unter";
    }
    void folderArgumentIsChosenAndCounted()
    {
        QFETCH(QString, argument);
        QFETCH(QString, workingFolder);
        if (!workingFolder.isEmpty())
            QVERIFY(QDir::setCurrent(expand(workingFolder)));
        BoxAnswerer answerer;
        // startUp() takes the path in the system's own bytes, as a command line delivers it, not
        // as a QString.
        windows = startUp(nativePath(expand(argument)));
        // The same absolute path is expected for every row, however the argument was spelled.
        QCOMPARE(windows->Form1.folderChooser()->path(), folder);
        QCOMPARE(windows->Form1.folderView()->folderPath(), folder);
        QCOMPARE(windows->Form1.folderView()->itemCount(), 5);
        QCOMPARE(windows->Form1.jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien = 3"));
        QVERIFY(windows->Form1.isVisible());
        QTest::qWait(30);
        QVERIFY(answerer.seen().empty());
    }

    void badArgumentGivesAMessageAndTheUsualStart_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "<folder>/fehlt"
                                 << "Der Ordner „<folder>/fehlt“ existiert nicht.";
        QTest::newRow("a file") << "<folder>/a.jpg"
                                << "„<folder>/a.jpg“ ist kein Ordner.";
        // An empty argument is not the same as none: the optional holds an empty string here, so a
        // message is due, while std::nullopt starts silently.
        QTest::newRow("empty") << ""
                               << "Es wurde kein Ordner angegeben.";
    }
    void badArgumentGivesAMessageAndTheUsualStart()
    {
        QFETCH(QString, argument);
        QFETCH(QString, message);
        BoxAnswerer answerer;
        windows = startUp(nativePath(expand(argument)));
        // No event loop runs between startUp() and this check, so the message has to appear during
        // startUp() itself. The size is compared as size_t because QCOMPARE wants both sides of
        // one type.
        QCOMPARE(answerer.seen().size(), size_t(1));
        // The path as the system spells it ("\\" on Windows).
        QCOMPARE(answerer.seen()[0].text, QDir::toNativeSeparators(expand(message)));
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::Warning);
        QVERIFY(windows->Form1.isVisible());
        // After the message, the start must look just as it does without an argument.
        QCOMPARE(windows->Form1.folderChooser()->path(), desktop);
        QCOMPARE(windows->Form1.jpegCountLabel()->text(), noCount);
    }

    void afterDoubleDashAnOptionIsAFolderName()
    {
        const QString dashed = dir->filePath(QStringLiteral("--help"));
        QVERIFY(QDir().mkpath(dashed));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dashed + "/a.jpg");
        // Makes the bare name "--help" a valid relative path to the folder just created.
        QVERIFY(QDir::setCurrent(dir->path()));
        BoxAnswerer answerer;
        // As main reads the command line "Fotoschlank -- --help".
        const std::string_view arguments[] = {"--", "--help"};
        // Goes through the real argument parser, so the test covers both halves: "--" ends the
        // options, and what follows reaches startUp() as a folder.
        windows = startUp(parseWindowArguments(arguments).folder);
        QCOMPARE(windows->Form1.folderView()->folderPath(), dashed);
        QCOMPARE(windows->Form1.jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien = 1"));
        QTest::qWait(30);
        QVERIFY(answerer.seen().empty());
    }

    // Linux names are bytes: a Latin-1 name from an old camera is no UTF-8,
    // and the folder must still be the one opened.
    void folderArgumentThatIsNoUtf8IsOpened()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names are UTF-16; their bytes here are always UTF-8");
#else
        // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so this name cannot pass through
        // an ordinary UTF-8 conversion unchanged.
        const std::string native = nativePath(dir->path()) + "/Ordner \xff\xfe";
        std::filesystem::create_directory(native);
        // Qt's own removal of the temporary folder cannot name it.
        struct RemovedAtEnd {
            std::string path;
            // A destructor, so that the folder also goes when a QCOMPARE below returns early.
            ~RemovedAtEnd()
            {
                // The overload with an error code reports failure without throwing, which matters
                // inside a destructor.
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        } removed{native};
        const std::string fixture = nativePath(testdata) + "/edge/ljt_testorig.jpg";
        // The escape \xfc ends before the "n", which is no hexadecimal digit, so the name holds
        // the single Latin-1 byte for "ü". Two of the three names count as JPEG.
        for (const char* name : {"/a.jpg", "/M\xfcnchen.JPG", "/c.png"})
            std::filesystem::copy_file(fixture, native + name);
        BoxAnswerer answerer;
        windows = startUp(native);
        const QString opened = pathFromNative(native);
        // Compared as native bytes: the path must survive the way into a QString and back without
        // losing one.
        QCOMPARE(nativePath(windows->Form1.folderChooser()->path()), native);
        QCOMPARE(windows->Form1.folderView()->folderPath(), opened);
        QCOMPARE(windows->Form1.folderView()->itemCount(), 3);
        QCOMPARE(windows->Form1.jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien = 2"));
        QTest::qWait(30);
        QVERIFY(answerer.seen().empty());
#endif
    }

    // The desktop matches a window to its entry by the window's class (X11)
    // or application id (Wayland): both must name the installed entry.
    void windowsBelongToTheDesktopEntry()
    {
        QFile entry(QStringLiteral(FOTOSCHLANK_DESKTOP_FILE));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        QString program;
        QString windowClass;
        for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n')) {
            // Keeps the command alone: "Exec=program %F" gives "program", since the section ends
            // at the first space.
            if (line.startsWith(QStringLiteral("Exec=")))
                program = line.mid(5).section(u' ', 0, 0);
            else if (line.startsWith(QStringLiteral("StartupWMClass=")))
                windowClass = line.mid(15);
        }
        QVERIFY(!program.isEmpty());
        QVERIFY2(!windowClass.isEmpty(), "the desktop entry names no StartupWMClass");

        // The application name is shared by the whole process, so it is noted here and put back at
        // the end.
        const QString previousName = QApplication::applicationName();
        setUpApplication(QStringLiteral("/usr/bin/") + program);
        // Qt's X11 window class is the application name.
        QCOMPARE(QApplication::applicationName(), windowClass);
        // Qt keeps the desktop file's name without its suffix, hence the ".desktop" added for the
        // comparison.
        QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), QFileInfo(entry).fileName());
        QApplication::setApplicationName(previousName);
    }

    void droppedItemChoosesItsFolder_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::newRow("a folder") << "<folder>";
        QTest::newRow("a file in it") << "<folder>/B.JPG";
    }
    void droppedItemChoosesItsFolder()
    {
        QFETCH(QString, dropped);
        windows = startUp(std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(&windows->Form1));
        // Both rows must end at the same folder: a dropped file stands for the folder that
        // contains it.
        QVERIFY(dragAndDrop(QUrl::fromLocalFile(expand(dropped))));
        QCOMPARE(windows->Form1.folderChooser()->path(), folder);
        QCOMPARE(windows->Form1.folderView()->folderPath(), folder);
        QCOMPARE(windows->Form1.jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien = 3"));
    }

    void dropsThatChooseNothing()
    {
        windows = startUp(std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(&windows->Form1));
        // A web address names no local folder, so the drop is refused and the chooser does not
        // move.
        QVERIFY(!dragAndDrop(QUrl(QStringLiteral("https://example.org/urlaub/"))));
        QCOMPARE(windows->Form1.folderChooser()->path(), desktop);
        // A drop on an edit field is the window's too: no path typed into it.
        QVERIFY(dragAndDrop(QUrl::fromLocalFile(folder), windows->Form1.pixelLimitEdit()));
        QCOMPARE(windows->Form1.pixelLimitEdit()->text(), QStringLiteral("1024"));
        QCOMPARE(windows->Form1.folderChooser()->path(), folder);
        // An item whose folder is gone: the drop is taken to say so.
        BoxAnswerer answerer;
        // The message names the missing folder "weg", not the picture in it, and the folder chosen
        // by the drop before stays.
        QVERIFY(dragAndDrop(QUrl::fromLocalFile(dir->filePath(QStringLiteral("weg/Bild.jpg")))));
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, "Der Ordner „" +
                                              QDir::toNativeSeparators(dir->filePath(QStringLiteral("weg"))) +
                                              "“ existiert nicht.");
        QCOMPARE(windows->Form1.folderChooser()->path(), folder);
    }

    void dropDuringARunIsRefused()
    {
        windows = startUp(nativePath(folder));
        QVERIFY(QTest::qWaitForWindowExposed(&windows->Form1));
        const QString other = dir->filePath(QStringLiteral("Ordner mit Ümlaut/Unter"));
        // Two flags, because "not refused" and "never attempted" would look alike in one. They are
        // checked after the click, since a QVERIFY inside the lambda would only leave the lambda.
        bool refused = false;
        bool tried = false;
        // The drop arrives while the run lets events be handled between files.
        QTimer dropper;
        // An interval of 0 fires whenever events are handled, so the timer gets its turn inside
        // the run.
        dropper.setInterval(0);
        connect(&dropper, &QTimer::timeout, [&] {
            if (tried || !windows->Form1.run().running())
                return;
            // Set before the drop, so that a further tick cannot start a second one.
            tried = true;
            refused = !dragAndDrop(QUrl::fromLocalFile(other));
        });
        dropper.start();
        BoxAnswerer answerer;
        // Returns when the run is over, as it is worked off within the click. That is why the
        // outputs can be checked directly below.
        QTest::mouseClick(windows->Form1.startButton(), Qt::LeftButton);
        QVERIFY(tried);
        QVERIFY(refused);
        QCOMPARE(windows->Form1.folderChooser()->path(), folder);
        QCOMPARE(QDir(folder + "/Komprimiert").entryList(QDir::Files).size(), 3);
        // The one box is the closing message, so the refused drop opened none of its own.
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Die Dateien wurden komprimiert."));
        // After the run the same drop is taken.
        QVERIFY(dragAndDrop(QUrl::fromLocalFile(other)));
        QCOMPARE(windows->Form1.folderChooser()->path(), other);
    }

    void qtsOwnTextsAreGerman()
    {
        windows = startUp(std::nullopt);
        // The caller owns the menu that createStandardContextMenu() returns.
        const std::unique_ptr<QMenu> menu(windows->Form1.pixelLimitEdit()->createStandardContextMenu());
        QStringList texts;
        // Strips the mnemonic sign and the shortcut after the tab: "&Rückgängig\tStrg+Z" becomes
        // "Rückgängig".
        for (const QAction* action : menu->actions())
            texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        for (const char* german : {"Rückgängig", "Ausschneiden", "Einfügen", "Alles auswählen"})
            QVERIFY2(texts.contains(QString::fromUtf8(german)), qPrintable(texts.join(QStringLiteral(", "))));
    }

private:
    // Takes the text by value and changes that copy; text without a placeholder comes back as it
    // was.
    QString expand(QString text) const
    {
        return text.replace(QStringLiteral("<folder>"), folder).replace(QStringLiteral("<dir>"), dir->path());
    }

    // Drags a URL onto `target` (the window by default) and drops it there, as
    // Qt delivers a drop from a file manager; true when the drop was taken.
    bool dragAndDrop(const QUrl& url, QWidget* target = nullptr)
    {
        if (target == nullptr)
            target = windows->Form1.folderView();
        // The events only point to this object, so it has to outlive both of them.
        QMimeData data;
        data.setUrls({url});
        // Plain text goes along with the URL, so an edit field that handled the drop itself would
        // have something to insert.
        data.setText(url.toString());
        const QPoint at = target->rect().center();
        QWidget* receiver = target;
        // The event goes to the first widget on the way up that takes drops.
        while (receiver != nullptr && !receiver->acceptDrops())
            receiver = receiver->parentWidget();
        if (receiver == nullptr)
            return false;
        // mapTo() needs the receiver to be a parent of the target, which the walk upwards has
        // ensured.
        const QPoint inReceiver = target->mapTo(receiver, at);
        QDragEnterEvent enterReceiver(inReceiver, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                                      Qt::NoModifier);
        QApplication::sendEvent(receiver, &enterReceiver);
        // A widget that refuses the enter event is not sent the drop, just as in a real drag.
        if (!enterReceiver.isAccepted())
            return false;
        QDropEvent drop(inReceiver, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &drop);
        return drop.isAccepted();
    }

    QString desktop;
    QString folder;
    QString working;
    std::unique_ptr<QTemporaryDir> dir;
    // Declared after the folder and so destroyed before it, the same order as in cleanup().
    std::unique_ptr<Windows> windows;
};

}  // namespace
}  // namespace fotoschlank

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::StartUpTest>(argc, argv);
}

#include "start_up_test.moc"
