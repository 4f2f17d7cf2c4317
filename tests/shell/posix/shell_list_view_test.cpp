// The folder view with the JPEG count, driven as a user would drive it.
#include <algorithm>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "listing/native_path.h"
#include "tests/shell/posix/shell_test_support.h"
#include "tests/support/fixture_copy.h"
#include "tests/support/gui_test_main.h"
#include "ui/shell/shell_folders.h"

using fotoschlank::test::kDesignCaption;
using fotoschlank::test::makeFolder;
using fotoschlank::test::ShellWindow;

// Shared by the tests are one temporary folder, the collected error messages and the current
// window. temp_ lasts as long as the object, so each test, and each data row, uses a folder name
// of its own; init() renews the messages and the window.
class ShellListViewTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(temp_.isValid());
        // The reporter is set for the class, not for one view, so it is in place before the window
        // is built. Messages end up in messages_, where a test can compare them.
        fotoschlank::ShellListView::setErrorReporter([this](const QString& message) { messages_.append(message); });
        // Each test starts with an empty list, so a message from the previous one cannot be taken
        // for its own.
        messages_.clear();
        w_ = std::make_unique<ShellWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&w_->window));
    }

    void cleanup() { w_.reset(); }

    void startUp_showsDesktopWithoutCounting()
    {
        // Start-up work that is still queued runs first; a count hidden in it would have changed
        // the caption by the time it is compared.
        QCoreApplication::processEvents();
        const QString desktop = QDir::homePath() + QStringLiteral("/Desktop");
        QCOMPARE(w_->view->folderPath(), desktop);
        QCOMPARE(w_->combo->path(), desktop);
        QCOMPARE(w_->label->text(), kDesignCaption);
        const QStringList names = w_->names();
        // These two are links, not folders on the Desktop: the first leads to the home folder and
        // the second to the drive list, whose path is the word "Computer".
        QVERIFY(names.contains(QStringLiteral("Persönlicher Ordner")));
        QVERIFY(names.contains(QStringLiteral("Computer")));
        QVERIFY(w_->paths().contains(QDir::homePath()));
        QVERIFY(w_->paths().contains(QStringLiteral("Computer")));
    }

    void count_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("caption");
        // Five entries are listed and four count. A rule that looked at the end of the name alone
        // would reach three at most (Foto.JPG, foto.jpeg, Urlaub.jpg), so a .jpg with more text
        // behind it must count too. The slash at the end makes Urlaub.jpg a folder.
        QTest::newRow("name rule") << QStringList{"Foto.JPG", "foto.jpeg", "scan.jpg.bak", "bild.jpgx", "Urlaub.jpg/"}
                                   << 5 << "Anzahl der JPG-Dateien = 4";
        // Names with a leading dot are neither listed nor counted, whether file or folder, which
        // leaves one.
        QTest::newRow("hidden jpeg") << QStringList{".versteckt.jpg", "sichtbar.jpg", ".ordner.jpg/"} << 1
                                     << "Anzahl der JPG-Dateien = 1";
        QTest::newRow("empty") << QStringList{} << 0 << "Anzahl der JPG-Dateien = 0";
    }

    void count()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, listed);
        QFETCH(QString, caption);
        // The row's tag names the folder, so the rows do not see each other's files.
        const QString folder = makeFolder(temp_.filePath(QTest::currentDataTag()), entries);
        w_->view->showFolder(folder);
        QCOMPARE(w_->view->itemCount(), listed);
        QCOMPARE(w_->label->text(), kDesignCaption);  // showing alone does not count
        // A double click beside the rows counts the shown folder. It must not change the folder or
        // open anything, as the two checks after the caption confirm.
        w_->doubleClickEmptyArea();
        QCOMPARE(w_->label->text(), caption);
        QCOMPARE(w_->view->folderPath(), folder);
        QVERIFY(w_->opened.isEmpty());
    }

    // The view has to move before the count runs: the parent folder holds one JPEG and the
    // subfolder three, so a caption of 1 would mean the old folder was counted.
    void doubleClickOnSubfolder_countsTheSubfolder()
    {
        const QString folder = makeFolder(temp_.filePath("dbl"), {"oben.jpg", "Urlaub/"});
        makeFolder(folder + "/Urlaub", {"a.jpg", "b.JPG", "c.jpg"});
        w_->view->showFolder(folder);
        w_->doubleClickRow("Urlaub");
        QCOMPARE(w_->view->folderPath(), folder + "/Urlaub");
        QCOMPARE(w_->combo->path(), folder + "/Urlaub");
        QCOMPARE(w_->label->text(), QStringLiteral("Anzahl der JPG-Dateien = 3"));
    }

    void doubleClickOnFile_opensItAndCountsTheSameFolder()
    {
        const QString folder = makeFolder(temp_.filePath("file"), {"a.jpg", "b.jpg", "notiz.txt"});
        w_->view->showFolder(folder);
        // A file is opened and the folder stays, yet the double click still counts; notiz.txt is
        // left out of the 2.
        w_->doubleClickRow("b.jpg");
        QCOMPARE(w_->opened, QStringList{folder + "/b.jpg"});
        QCOMPARE(w_->view->folderPath(), folder);
        QCOMPARE(w_->label->text(), QStringLiteral("Anzahl der JPG-Dateien = 2"));
    }

    void doubleClickOnSelectedItem_doesNotStartRenaming()
    {
        const QString folder = makeFolder(temp_.filePath("slow"), {"a.jpg"});
        w_->view->showFolder(folder);
        w_->select("a.jpg");
        w_->doubleClickRow("a.jpg");
        // A click on an item already selected starts renaming after the double-click interval. The
        // test waits past that point, so an editor started by the first of the two clicks would be
        // open by now.
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QVERIFY(!w_->editor());
        QCOMPARE(w_->opened.size(), 1);
    }

    // The desktop's opener with a stand-in xdg-open first on the path: a
    // program found (status 0) says nothing; no program for the file, or no
    // xdg-open at all, gives a German message naming the file.
    void doubleClickOnFile_withoutAProgramForIt_saysSo_data()
    {
        QTest::addColumn<QString>("xdgOpen");  // the stand-in's last line; "" for none
        QTest::addColumn<bool>("message");
        QTest::newRow("a program took it") << "exit 0" << false;
        QTest::newRow("no program for it")
            << "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3" << true;
        // No script is written for this row, and the search path holds just the empty folder, so
        // no xdg-open can be found.
        QTest::newRow("no xdg-open") << "" << true;
    }

    void doubleClickOnFile_withoutAProgramForIt_saysSo()
    {
        QFETCH(QString, xdgOpen);
        QFETCH(bool, message);
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
        const QString bin = makeFolder(temp_.filePath("bin-" + tag));
        const QString calls = bin + "/aufrufe";
        if (!xdgOpen.isEmpty()) {
            QFile script(bin + "/xdg-open");
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(("#!/bin/sh\necho \"$1\" >> '" + calls + "'\n" + xdgOpen + "\n").toUtf8());
            script.close();
            // Without the execute permission the script could not be started, and every row would
            // look like the one without xdg-open.
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        // The path holds nothing but this folder, so an xdg-open installed on the machine is out
        // of reach. The script still runs, because its shell is named by an absolute path and echo
        // and exit are built into it.
        qputenv("PATH", QFile::encodeName(bin));
        const QString folder = makeFolder(temp_.filePath("oeffnen-" + tag), {"Foto 1.jpg"});
        w_->view->showFolder(folder);
        // An empty opener replaces the window's recording one with the desktop's, which starts a
        // program.
        w_->view->setOpener({});
        w_->doubleClickRow("Foto 1.jpg");
        // Waits until the opener's process object is gone before the search path is put back.
        QTRY_VERIFY(w_->view->findChildren<QProcess*>().isEmpty());
        qputenv("PATH", path);

        if (message) {
            QTRY_COMPARE(messages_, QStringList{"„Foto 1.jpg“ kann nicht geöffnet werden: Es ist kein Programm dafür "
                                                "eingerichtet, oder es ließ sich nicht starten."});
        } else {
            // Nothing is expected here, so waiting for a value makes no sense; the pending events
            // are run instead to let a late message appear.
            QCoreApplication::processEvents();
            QCOMPARE(messages_, QStringList{});
        }
        if (!xdgOpen.isEmpty()) {
            QFile called(calls);
            QVERIFY(called.open(QIODevice::ReadOnly));
            // The file is passed as an encoded URL, so "Foto 1.jpg" arrives ending in
            // Foto%201.jpg, followed by the line break that echo adds.
            QCOMPARE(QString::fromUtf8(called.readAll()),
                     QUrl::fromLocalFile(folder + "/Foto 1.jpg").toString(QUrl::FullyEncoded) + "\n");
        }
        QCOMPARE(w_->view->folderPath(), folder);
    }

    void secondClickOnSelectedItem_startsRenaming()
    {
        const QString folder = makeFolder(temp_.filePath("click"), {"a.jpg"});
        w_->view->showFolder(folder);
        w_->select("a.jpg");
        QTest::mouseClick(w_->view->viewport(), Qt::LeftButton, {}, w_->centreOf("a.jpg"));
        // The editor opens after a delay in which a second click could still make it a double
        // click, hence the wait.
        QTRY_VERIFY(w_->editor());
        QCOMPARE(w_->editor()->text(), QStringLiteral("a.jpg"));
    }

    void keys_switchAndRefreshWithoutCounting()
    {
        const QString folder = makeFolder(temp_.filePath("keys"), {"a.jpg", "Unter/"});
        makeFolder(folder + "/Unter", {"x.jpg", "y.jpg"});
        w_->view->showFolder(folder);
        w_->doubleClickEmptyArea();
        // Serves as the reference for the keys below. Unter holds two JPEGs and this folder one,
        // so a count made on entering it would change the caption.
        const QString before = w_->label->text();
        QCOMPARE(before, QStringLiteral("Anzahl der JPG-Dateien = 1"));

        w_->select("Unter");
        // Return enters a folder, and the new listing starts with nothing selected.
        QTest::keyClick(w_->view, Qt::Key_Return);
        QCOMPARE(w_->view->folderPath(), folder + "/Unter");
        QCOMPARE(w_->combo->path(), folder + "/Unter");
        QVERIFY(w_->selectedNames().isEmpty());

        w_->select("x.jpg");
        QTest::keyClick(w_->view, Qt::Key_Enter);
        QCOMPARE(w_->opened, QStringList{folder + "/Unter/x.jpg"});
        QCOMPARE(w_->view->folderPath(), folder + "/Unter");

        QTest::keyClick(w_->view, Qt::Key_Backspace);
        QCOMPARE(w_->view->folderPath(), folder);
        QCOMPARE(w_->combo->path(), folder);
        QCOMPARE(w_->selectedNames(), QStringList{"Unter"});  // lands on the folder it came from

        // Created after the switches, which reset the model as well, so that F5 accounts for the
        // single reset.
        QSignalSpy refills(w_->view->model(), &QAbstractItemModel::modelReset);
        QTest::keyClick(w_->view, Qt::Key_F5);
        QCOMPARE(refills.count(), 1);
        QCOMPARE(w_->label->text(), before);
    }

    void backspace_goesUpTheWayFromTheDesktop_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QString home = QDir::homePath();
        const QString desktop = home + "/Desktop";
        // The Desktop is the top of the tree, so going up from it changes nothing. The home folder
        // and Computer lie directly below it, although on disk the Desktop is inside the home
        // folder; "/" lies below Computer.
        QTest::newRow("Desktop stays") << desktop << desktop;
        QTest::newRow("below Desktop") << desktop + "/Ordner" << desktop;
        QTest::newRow("home to Desktop") << home << desktop;
        QTest::newRow("Computer to Desktop") << QStringLiteral("Computer") << desktop;
        QTest::newRow("root to Computer") << QStringLiteral("/") << QStringLiteral("Computer");
        QTest::newRow("system folder") << QStringLiteral("/usr/share") << QStringLiteral("/usr");
    }

    void backspace_goesUpTheWayFromTheDesktop()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Only this row needs a folder made for it; the others name places that do not depend on
        // the test.
        if (from.endsWith("/Ordner"))
            makeFolder(from);
        w_->view->showFolder(from);
        QTest::keyClick(w_->view, Qt::Key_Backspace);
        QCOMPARE(w_->view->folderPath(), to);
        QCOMPARE(w_->combo->path(), to);
        QCOMPARE(w_->label->text(), kDesignCaption);
    }

    void sorting_foldersFirstInNaturalOrder()
    {
        const QString folder =
            makeFolder(temp_.filePath("sort"), {"bild10.jpg", "Bild2.jpg", "a.txt", "zeta/", "Alpha/", "Ordner10/",
                                                "ordner9/", "Ähre.jpg", "Zebra.jpg"});
        w_->view->showFolder(folder);
        // Folders come first, then files. Numbers compare by value, so ordner9 precedes Ordner10
        // and Bild2 precedes bild10; case makes no difference, and Ä sorts with a, before b.
        const QStringList expected{"Alpha",    "ordner9",   "Ordner10",   "zeta",     "a.txt",
                                   "Ähre.jpg", "Bild2.jpg", "bild10.jpg", "Zebra.jpg"};
        QCOMPARE(w_->names(), expected);
        QCOMPARE(w_->paths().first(), folder + "/Alpha");
    }

    void changeOnDisk_appearsWithoutCounting()
    {
        const QString folder = makeFolder(temp_.filePath("watch"), {"alt.jpg"});
        w_->view->showFolder(folder);
        w_->doubleClickEmptyArea();
        QCOMPARE(w_->label->text(), QStringLiteral("Anzahl der JPG-Dateien = 1"));

        w_->select("alt.jpg");
        FOTOSCHLANK_COPY_FIXTURE(folder + "/alt.jpg", folder + "/neu.jpg");
        // The watcher reports from the event loop, so each change on disk is waited for. With two
        // JPEGs listed the caption must still say 1, as refreshing does not count.
        QTRY_COMPARE(w_->view->itemCount(), 2);
        QCOMPARE(w_->selectedNames(), QStringList{"alt.jpg"});  // a refresh keeps the selection
        QVERIFY(w_->paths().contains(folder + "/neu.jpg"));
        QVERIFY(QFile::rename(folder + "/alt.jpg", folder + "/umbenannt.jpg"));
        QTRY_VERIFY(w_->paths().contains(folder + "/umbenannt.jpg"));
        QVERIFY(QFile::remove(folder + "/neu.jpg"));
        QTRY_COMPARE(w_->view->itemCount(), 1);
        QCOMPARE(w_->label->text(), QStringLiteral("Anzahl der JPG-Dateien = 1"));
    }

    // A file copied in appears empty at first (the folder changes when it is
    // created); its size follows as it is written, without F5.
    void growingFile_showsItsSizeAfterTheWatchersRefresh()
    {
        const QString folder = makeFolder(temp_.filePath("wachsen"), {"alt.jpg"});
        w_->view->showFolder(folder);
        QFile growing(folder + "/neu.jpg");
        QVERIFY(growing.open(QIODevice::WriteOnly));
        QTRY_VERIFY(w_->row("neu.jpg").isValid());
        // Looks the row up anew on each call, because a refresh may refill the model and leave an
        // older index pointing at nothing.
        const auto sizeShown = [this] { return w_->row("neu.jpg").siblingAtColumn(1).data().toString(); };
        QCOMPARE(sizeShown(), QStringLiteral("0 KB"));

        const QByteArray block(10 * 1024, 'x');
        // Three blocks of 10 KB give the 30 KB expected below, and two more bring it to 50 KB.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(growing.write(block), block.size());
        // Hands the buffered bytes to the system while the file stays open; until then the size on
        // disk need not have grown.
        QVERIFY(growing.flush());
        QTRY_COMPARE(sizeShown(), QStringLiteral("30 KB"));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(growing.write(block), block.size());
        growing.close();
        QTRY_COMPARE(sizeShown(), QStringLiteral("50 KB"));
        QCOMPARE(w_->label->text(), kDesignCaption);
    }

    void refresh_keepsScrollPosition_switchStartsAtTheTop()
    {
        QStringList many;
        for (int i = 0; i < 80; ++i)
            many.append(QStringLiteral("bild%1.jpg").arg(i));
        const QString folder = makeFolder(temp_.filePath("scroll"), many);
        // As many files as in the first folder, so a position of 0 after the switch cannot come
        // from a list too short to scroll.
        const QString other = makeFolder(temp_.filePath("scroll-other"), many);
        w_->view->showFolder(folder);
        QScrollBar* bar = w_->view->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 10);
        // Three steps before the end, so neither a jump to the top nor one to the bottom could
        // pass for a kept position.
        bar->setValue(bar->maximum() - 3);
        const int scrolled = bar->value();
        QTest::keyClick(w_->view, Qt::Key_F5);
        QCOMPARE(bar->value(), scrolled);
        w_->view->showFolder(other);
        QCOMPARE(bar->value(), 0);
    }

    void nameColumn_takesTheRestOfTheWidth_data()
    {
        QTest::addColumn<int>("width");
        // At this width the long name may be cut, so the test demands it whole for the wide window
        // alone.
        QTest::newRow("window as laid out") << 445;
        QTest::newRow("maximised") << 1600;
    }

    void nameColumn_takesTheRestOfTheWidth()
    {
        QFETCH(int, width);
        const QString longName = QStringLiteral("mei_Apple iPhone 12 Pro Max 2021-08-14 18.23.45.jpg");
        const QString folder = makeFolder(temp_.filePath("width"), {longName, "b.jpg", "Ordner/"});
        w_->view->showFolder(folder);
        w_->window.resize(width, 430);
        QTRY_COMPARE(w_->window.width(), width);
        // Lets the layout and the header react to the new size before the widths are read.
        QCoreApplication::processEvents();

        const QHeaderView* header = w_->view->header();
        const QFontMetrics metrics(w_->view->font());
        const QAbstractItemModel* model = w_->view->model();
        int details = 0;
        // Columns 1 to 3 are the details. The widest text, title included, sets the least width,
        // and up to 40 pixels more are allowed for margins.
        for (int column = 1; column < 4; ++column) {
            int widest = metrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < model->rowCount(); ++row)
                widest = std::max(widest, metrics.horizontalAdvance(model->index(row, column).data().toString()));
            // Each detail column shows its texts whole, with no more than a margin to spare.
            const int size = header->sectionSize(column);
            QVERIFY2(size > widest && size <= widest + 40,
                     qPrintable(QStringLiteral("column %1: %2 for %3").arg(column).arg(size).arg(widest)));
            details += size;
        }
        // The name column gets exactly what the details leave of the viewport, so there is neither
        // a gap nor a horizontal overflow.
        QCOMPARE(header->sectionSize(0), w_->view->viewport()->width() - details);
        if (width >= 1000) {
            // With room to spare the longest name is shown whole, beside its icon.
            const int needed = metrics.horizontalAdvance(longName) + w_->view->iconSize().width();
            QVERIFY2(header->sectionSize(0) > needed,
                     qPrintable(QStringLiteral("%1 <= %2").arg(header->sectionSize(0)).arg(needed)));
        }
    }

    void columns_dragFitAndCutTextsAsTooltips()
    {
        const QString longName =
            QStringLiteral("mei_Apple iPhone 12 Pro Max 2021-08-14 18.23.45 Abendrot am Strand.jpg");
        const QString folder = makeFolder(temp_.filePath("spalten"), {longName, "b.jpg", "Ordner/"});
        w_->view->showFolder(folder);
        QHeaderView* header = w_->view->header();
        const QFontMetrics metrics(w_->view->font());

        // The automatic start: the long name is cut, and its tooltip shows it whole.
        QVERIFY(header->sectionSize(0) < metrics.horizontalAdvance(longName));
        QCOMPARE(toolTipAt(w_->centreOf(longName)), longName);
        QCOMPARE(toolTipAt(w_->centreOf("b.jpg")), QString());

        // Dragging the name's border widens it; the details keep their widths.
        const int name = header->sectionSize(0);
        const int type = header->sectionSize(2);
        dragBorder(0, 120);
        QCOMPARE(header->sectionSize(0), name + 120);
        QCOMPARE(header->sectionSize(2), type);

        // A detail dragged narrow cuts its text; a double click on its border fits it again.
        dragBorder(2, 30 - type);
        QCOMPARE(header->sectionSize(2), 30);
        // Taken while the column is narrow. Its left edge stays put when the right border moves,
        // so the same point still lies in this cell after the fit, and the tooltip must then be
        // gone.
        const QPoint typeOfB = w_->view->visualRect(w_->row("b.jpg").siblingAtColumn(2)).center();
        QCOMPARE(toolTipAt(typeOfB), QStringLiteral("JPG-Datei"));
        const QPoint border(header->sectionViewportPosition(2) + header->sectionSize(2) - 1, header->height() / 2);
        // The double click goes to the last pixel of the column, where the header takes hold of
        // its border.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, border);
        QCOMPARE(header->sectionSize(2), type);
        QCOMPARE(toolTipAt(typeOfB), QString());

        // What the user set stays when the window grows.
        w_->window.resize(w_->window.width() + 300, w_->window.height());
        // The resize reaches the viewport through the event loop; comparing earlier would test the
        // old width.
        QTRY_VERIFY(w_->view->viewport()->width() > name + 300);
        // Once the border has been dragged, the automatic width no longer applies: the added 300
        // pixels do not go to the name.
        QCOMPARE(header->sectionSize(0), name + 120);
    }

    void watcher_followsTheShownFolderAndEndsWithTheView()
    {
        const QString first = makeFolder(temp_.filePath("w1"));
        const QString second = makeFolder(temp_.filePath("w2"));
        // The watcher is a child of the view, which is how it is found here and why it is deleted
        // together with it.
        auto* watcher = w_->view->findChild<QFileSystemWatcher*>();
        QVERIFY(watcher);
        QCOMPARE(watcher->directories(), QStringList{w_->view->folderPath()});
        w_->view->showFolder(first);
        QCOMPARE(watcher->directories(), QStringList{first});
        w_->view->showFolder(second);
        QCOMPARE(watcher->directories(), QStringList{second});
        w_->view->showFolder(QStringLiteral("Computer"));
        // Computer is not a folder on disk, so nothing is watched while it is shown.
        QVERIFY(watcher->directories().isEmpty());

        // A QPointer turns null when its object is deleted, so it can be asked about the watcher
        // after the window is gone.
        const QPointer<QFileSystemWatcher> alive(watcher);
        w_->view->showFolder(second);
        // Destroys the window in the middle of the test; cleanup() then resets an empty pointer,
        // which does nothing.
        w_.reset();
        QVERIFY(alive.isNull());
        makeFolder(second, {"danach.jpg"});
        QTest::qWait(50);  // a late notification must find nothing to call
    }

    void unreadableFolder_listsNothingAndCountsZero_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a file, not a folder") << "file";
        QTest::newRow("vanished while shown") << "vanished";
        QTest::newRow("no permission") << "chmod";
        QTest::newRow("relative name") << "relative";
    }

    void unreadableFolder_listsNothingAndCountsZero()
    {
        QFETCH(QString, how);
        const QString folder = makeFolder(temp_.filePath("unreadable-" + how), {"a.jpg", "b.jpg"});
        QString shown = folder;
        if (how == "file") {
            // The path of a file is shown as if it were a folder.
            shown = folder + "/a.jpg";
            w_->view->showFolder(shown);
        } else if (how == "relative") {
            // A name that exists relative to the working folder is still no folder of ours.
            const QString previous = QDir::currentPath();
            // The name "hier" resolves while this is the working folder, so the empty listing
            // cannot come from a missing folder.
            QVERIFY(QDir::setCurrent(folder));
            makeFolder(folder + "/hier", {"c.jpg"});
            shown = QStringLiteral("hier");
            w_->view->showFolder(shown);
            QDir::setCurrent(previous);
        } else if (how == "vanished") {
            w_->view->showFolder(folder);
            QCOMPARE(w_->view->itemCount(), 2);
            QVERIFY(QDir(folder).removeRecursively());
            // The folder was listed with two files before it was removed; the refresh must empty
            // the list and not keep the old rows.
            QTest::keyClick(w_->view, Qt::Key_F5);
        } else {
            if (geteuid() == 0)
                QSKIP("root reads a folder without permissions; the other rows cover the unreadable case");
            QVERIFY(QFile::setPermissions(folder, {}));
            w_->view->showFolder(folder);
            // The permissions come back right after the listing, so the folder can be removed
            // later. The folder is readable again when the double click counts, and the 0 thus
            // follows from what was listed.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QCOMPARE(w_->view->itemCount(), 0);
        // View and chooser keep the requested path although nothing could be read from it.
        QCOMPARE(w_->view->folderPath(), shown);
        QCOMPARE(w_->combo->path(), shown);
        w_->doubleClickEmptyArea();
        QCOMPARE(w_->label->text(), QStringLiteral("Anzahl der JPG-Dateien = 0"));
        // An unreadable folder is an empty list, not an error message.
        QVERIFY(messages_.isEmpty());
    }

    void rename_refused_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("newName");
        QTest::newRow("existing file") << "a.jpg"
                                       << "b.jpg";
        // POSIX rename() silently replaces an existing file, and an empty folder when a folder is
        // renamed. These two rows therefore need a refusal that the system call alone would not
        // give.
        QTest::newRow("existing folder") << "Leer"
                                         << "Auch leer";
        // Taken as a path, this name would move the file into the folder Leer instead of renaming
        // it.
        QTest::newRow("slash") << "a.jpg"
                               << "Leer/a.jpg";
        QTest::newRow("empty") << "a.jpg"
                               << "";
    }

    void rename_refused()
    {
        QFETCH(QString, item);
        QFETCH(QString, newName);
        const QStringList entries{"a.jpg", "b.jpg", "Leer/", "Auch leer/"};
        const QString folder = makeFolder(temp_.filePath("refuse-" + QString(QTest::currentDataTag())), entries);
        w_->view->showFolder(folder);
        w_->doubleClickEmptyArea();
        const QString caption = w_->label->text();
        renameTo(item, newName, Qt::Key_Return);
        // For the empty name the message has two spaces in a row, since nothing stands between the
        // two parts of the text.
        QTRY_COMPARE(messages_, QStringList{"Umbenennen nach " + newName + " ist fehlgeschlagen"});
        // The names are sorted with upper case first, which puts the folders ahead of a.jpg.
        // Nothing may be overwritten, moved or missing.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"Auch leer", "Leer", "a.jpg", "b.jpg"}));
        QVERIFY(w_->names().contains(item));
        QCOMPARE(w_->label->text(), caption);
    }

    // The key decides the outcome: Return takes the typed name, Esc drops it and leaves the disk
    // as it was.
    void rename_acceptedOrCancelled_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("onDisk");
        QTest::newRow("file, Enter") << "a.jpg" << int(Qt::Key_Return) << QStringList{"Leer", "neu.jpg"};
        QTest::newRow("folder, Enter") << "Leer" << int(Qt::Key_Return) << QStringList{"a.jpg", "neu.jpg"};
        QTest::newRow("file, Esc") << "a.jpg" << int(Qt::Key_Escape) << QStringList{"Leer", "a.jpg"};
    }

    void rename_acceptedOrCancelled()
    {
        QFETCH(QString, item);
        QFETCH(int, key);
        QFETCH(QStringList, onDisk);
        const QString folder =
            makeFolder(temp_.filePath("rename-" + QString(QTest::currentDataTag())), {"a.jpg", "Leer/"});
        w_->view->showFolder(folder);
        renameTo(item, "neu.jpg", Qt::Key(key));
        QTRY_VERIFY(!w_->editor());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), onDisk);
        // Compared as sets because the orders differ: the view puts folders first, while the list
        // from disk goes by name alone. A folder renamed to neu.jpg comes before a.jpg in the view
        // but after it on disk.
        const QSet<QString> expected(onDisk.begin(), onDisk.end());
        const auto shownNames = [this] {
            const QStringList names = w_->names();
            return QSet<QString>(names.begin(), names.end());
        };
        QTRY_COMPARE(shownNames(), expected);
        for (const QString& name : onDisk)
            QVERIFY(w_->paths().contains(folder + "/" + name));
        // Gives a late error message time to arrive before the list is found empty.
        QTest::qWait(20);
        QVERIFY(messages_.isEmpty());
        QCOMPARE(w_->label->text(), kDesignCaption);
    }

    void namesThatAreNotUtf8_areListedCountedRenamedAndTrashed()
    {
        const QString folder = makeFolder(temp_.filePath("latin1"), {"b.jpg"});
        const std::string native = fotoschlank::nativePath(folder);
        // The bytes FC and E9 are Latin-1 letters and not valid UTF-8 here, so the files are made
        // with the system call instead of through a QString. A hex escape takes all hex digits
        // that follow it; it ends correctly here because "n" and "." are none.
        for (const char* name : {"/M\xfcnchen.jpg", "/caf\xe9.JPG"})
            QVERIFY(::close(::open((native + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600)) == 0);
        w_->view->showFolder(folder);
        // Each byte that cannot be decoded is shown as U+FFFD. The shown name no longer tells
        // which byte it was, so file operations need the native path checked next.
        QCOMPARE(w_->names(), (QStringList{"b.jpg", "caf\ufffd.JPG", "M\ufffdnchen.jpg"}));
        QCOMPARE(w_->view->nativeItemPath(2), native + "/M\xfcnchen.jpg");
        w_->doubleClickEmptyArea();
        QCOMPARE(w_->label->text(), QStringLiteral("Anzahl der JPG-Dateien = 3"));

        // The row is found by its shown name, but the file to rename must be addressed by its
        // original bytes; the two access() calls confirm that the old name is gone.
        renameTo("M\ufffdnchen.jpg", "Muenchen.jpg", Qt::Key_Return);
        QTRY_VERIFY(!w_->editor());
        QTRY_VERIFY(w_->names().contains("Muenchen.jpg"));
        QVERIFY(::access((native + "/Muenchen.jpg").c_str(), F_OK) == 0);
        QVERIFY(::access((native + "/M\xfcnchen.jpg").c_str(), F_OK) != 0);

        w_->select("caf\ufffd.JPG");
        chooseFromContextMenu("caf\ufffd.JPG", QStringLiteral("In den Papierkorb verschieben"));
        const std::string trash =
            fotoschlank::nativePath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        // The name in the trash must keep the original byte as well, not the replacement
        // character.
        QVERIFY(::access((trash + "/Trash/files/caf\xe9.JPG").c_str(), F_OK) == 0);
        // Qt cannot remove these names later.
        QVERIFY(::unlink((trash + "/Trash/files/caf\xe9.JPG").c_str()) == 0);
        QVERIFY(::unlink((trash + "/Trash/info/caf\xe9.JPG.trashinfo").c_str()) == 0);
        QVERIFY(::access((native + "/caf\xe9.JPG").c_str(), F_OK) != 0);
        QCOMPARE(w_->names(), (QStringList{"b.jpg", "Muenchen.jpg"}));
        QVERIFY(messages_.isEmpty());
    }

    void selection_staysVisibleWithoutFocus()
    {
        const QPalette look = w_->view->palette();
        // Views usually grey the selection when the focus leaves; equal colours in both states
        // keep it as visible as before.
        QCOMPARE(look.color(QPalette::Inactive, QPalette::Highlight),
                 look.color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(look.color(QPalette::Inactive, QPalette::HighlightedText),
                 look.color(QPalette::Active, QPalette::HighlightedText));
        QCOMPARE(w_->view->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void contextMenu_movesToTrashAndRefills()
    {
        const QString folder = makeFolder(QDir::homePath() + "/Aufraeumen", {"a.jpg", "b.jpg"});
        w_->view->showFolder(folder);
        w_->select("a.jpg");
        chooseFromContextMenu("a.jpg", QStringLiteral("In den Papierkorb verschieben"));
        QVERIFY(!QFile::exists(folder + "/a.jpg"));
        // The file must have been moved, not deleted, so it is looked for in the trash folder.
        QVERIFY(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                              "/Trash/files/a.jpg"));
        // Compared without waiting: the list has to be refilled by the time the menu command
        // returns.
        QCOMPARE(w_->paths(), QStringList{folder + "/b.jpg"});
        QCOMPARE(w_->label->text(), kDesignCaption);
        QVERIFY(messages_.isEmpty());
    }

    void contextMenu_trashesIntoTheHomeEvenWithoutLocalShare()
    {
        // No $XDG_DATA_HOME and a home without ~/.local/share: the trash is
        // created there, and nothing lands in the working folder.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // Without the variable, the data folder falls back to ~/.local/share below the home
        // folder.
        qunsetenv("XDG_DATA_HOME");
        const QString previous = QDir::currentPath();
        const QString work = makeFolder(temp_.filePath("arbeitsordner"));
        QVERIFY(QDir::setCurrent(work));
        const QString home = QDir::homePath();
        // The case needs this folder to be missing; if it existed, the test would not show that
        // the trash creates it.
        QVERIFY(!QFileInfo::exists(home + "/.local/share"));

        const QString folder = makeFolder(temp_.filePath("weg"), {"a.jpg", "b.jpg"});
        w_->view->showFolder(folder);
        w_->select("a.jpg");
        chooseFromContextMenu("a.jpg", QStringLiteral("In den Papierkorb verschieben"));
        // Working folder and variable are restored before the results are checked, so a failed
        // check below does not carry them into the next test.
        QDir::setCurrent(previous);
        qputenv("XDG_DATA_HOME", dataHome);

        QVERIFY(!QFile::exists(folder + "/a.jpg"));
        QVERIFY(QFile::exists(home + "/.local/share/Trash/files/a.jpg"));
        QVERIFY(QFile::exists(home + "/.local/share/Trash/info/a.jpg.trashinfo"));
        // Hidden entries are included, because a trash path wrongly taken as relative could begin
        // with a dot.
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
        QCOMPARE(w_->paths(), QStringList{folder + "/b.jpg"});
        QVERIFY(messages_.isEmpty());
        // Takes the new trash away again, so the check for a missing ~/.local/share holds on
        // another run in the same home.
        QVERIFY(QDir(home + "/.local").removeRecursively());
    }

    void contextMenu_trashRefused_leavesTheFileAndSaysWhy()
    {
        // A trash whose info folder is a file cannot take anything.
        const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
        QVERIFY(QDir(trash).removeRecursively());
        // The name has no slash at the end, so makeFolder creates info as a file.
        makeFolder(trash, {"info"});
        const QString folder = makeFolder(temp_.filePath("bleibt"), {"a.jpg"});
        w_->view->showFolder(folder);
        w_->select("a.jpg");
        chooseFromContextMenu("a.jpg", QStringLiteral("In den Papierkorb verschieben"));
        QVERIFY(QFile::exists(folder + "/a.jpg"));
        QCOMPARE(w_->paths(), QStringList{folder + "/a.jpg"});
        QCOMPARE(messages_.size(), 1);
        // Just the beginning is fixed; the reason that follows it is left open.
        QVERIFY2(messages_.first().startsWith("a.jpg kann nicht in den Papierkorb verschoben werden. "),
                 qPrintable(messages_.first()));
        // Removes the blocked trash, since other tests move files into the same place.
        QVERIFY(QDir(trash).removeRecursively());
    }

    void contextMenu_opensAndRenames()
    {
        const QString folder = makeFolder(temp_.filePath("menu"), {"a.jpg", "Drin/"});
        w_->view->showFolder(folder);
        w_->select("a.jpg");
        chooseFromContextMenu("a.jpg", QStringLiteral("Öffnen"));
        QCOMPARE(w_->opened, QStringList{folder + "/a.jpg"});
        chooseFromContextMenu("a.jpg", QStringLiteral("Umbenennen"));
        QTRY_VERIFY(w_->editor());
        // Closes the editor without renaming, so the next menu works on an ordinary list.
        QTest::keyClick(w_->editor(), Qt::Key_Escape);
        w_->select("Drin");
        chooseFromContextMenu("Drin", QStringLiteral("Öffnen"));
        QCOMPARE(w_->view->folderPath(), folder + "/Drin");
        QCOMPARE(w_->label->text(), kDesignCaption);
    }

    // Real right clicks through the window; a menu that opens is answered with
    // "In den Papierkorb verschieben", so the test sees which file it acts on.
    void rightClick_actsOnlyOnTheClickedRow_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("clicked");  // "" for the empty area below the rows
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QStringList>("selectedAfter");
        QTest::addColumn<QStringList>("left");
        const QStringList all{"a.jpg", "b.jpg", "c.jpg"};
        // A click beside the rows clears the selection and opens no menu, so a command cannot hit
        // a file that merely happened to be selected.
        QTest::newRow("empty area, a file selected") << QStringList{"b.jpg"} << "" << false << QStringList{} << all;
        QTest::newRow("empty area, nothing selected") << QStringList{} << "" << false << QStringList{} << all;
        // The clicked row becomes the selection first, and a.jpg, selected before, stays on disk.
        QTest::newRow("row not selected")
            << QStringList{"a.jpg"} << "c.jpg" << true << QStringList{"c.jpg"} << QStringList{"a.jpg", "b.jpg"};
        // Both files stay selected, but the command takes just the clicked b.jpg, so a.jpg is left
        // along with c.jpg.
        QTest::newRow("row of a selection") << QStringList{"a.jpg", "b.jpg"} << "b.jpg" << true
                                            << QStringList{"a.jpg", "b.jpg"} << QStringList{"a.jpg", "c.jpg"};
    }

    void rightClick_actsOnlyOnTheClickedRow()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, clicked);
        QFETCH(bool, menu);
        QFETCH(QStringList, selectedAfter);
        QFETCH(QStringList, left);
        const QString folder =
            makeFolder(temp_.filePath("rechts-" + QString(QTest::currentDataTag()).replace(' ', '-')),
                       {"a.jpg", "b.jpg", "c.jpg"});
        w_->view->showFolder(folder);
        w_->view->clearSelection();
        for (const QString& name : selected)
            w_->view->selectionModel()->select(w_->row(name), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Three rows do not reach the bottom of the viewport, so a point 5 pixels above its lower
        // edge is empty; the next check confirms it.
        const QPoint at = clicked.isEmpty() ? QPoint(20, w_->view->viewport()->height() - 5) : w_->centreOf(clicked);
        QVERIFY(!w_->view->indexAt(at).isValid() || !clicked.isEmpty());

        bool opened = false;
        // An open menu runs an event loop of its own inside the click, so it has to be answered
        // from a timer. The timer repeats because it is not known in advance when, or whether, a
        // menu opens.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = true;
                QCOMPARE(w_->selectedNames(), selectedAfter);  // selected before the menu shows
                choose(popup, QStringLiteral("In den Papierkorb verschieben"));
            }
        });
        answer.start();
        // The click goes to the window and not straight to the viewport, so the usual delivery of
        // mouse events is part of the test; the point has to be converted to window coordinates
        // for that.
        const QPoint inWindow = w_->view->viewport()->mapTo(&w_->window, at);
        QTest::mousePress(w_->window.windowHandle(), Qt::RightButton, {}, inWindow);
        QTest::mouseRelease(w_->window.windowHandle(), Qt::RightButton, {}, inWindow);
        QCoreApplication::processEvents();

        QCOMPARE(opened, menu);
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), left);
        // With a menu, the selection was already compared while it was open; by now the file is
        // gone and the selection may differ.
        if (!menu)
            QCOMPARE(w_->selectedNames(), selectedAfter);
        QVERIFY(messages_.isEmpty());
    }

    void rename_notOfferedForDesktopLinksAndDrives()
    {
        w_->select("Persönlicher Ordner");
        // F2 is the rename key. The link to the home folder must not open an editor, as typing a
        // name there would aim at the home folder itself.
        QTest::keyClick(w_->view, Qt::Key_F2);
        QVERIFY(!w_->editor());
        w_->view->showFolder(QStringLiteral("Computer"));
        w_->select("/");
        QTest::keyClick(w_->view, Qt::Key_F2);
        QVERIFY(!w_->editor());
    }

private:
    // Right click on the row; the menu's own loop is answered from a timer.
    void chooseFromContextMenu(const QString& name, const QString& command)
    {
        bool answered = false;
        // Queued before the event is sent, because sendEvent does not return while the menu is
        // open. The captured references stay valid, since the timer fires inside that call.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                answered = choose(menu, command);
        });
        const QPoint at = w_->centreOf(name);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w_->view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w_->view->viewport(), &event);
        // Fails both when no menu opened and when it lacked the command.
        QVERIFY2(answered, qPrintable(command));
    }

    // The tooltip the view shows after the mouse rested at `at` (viewport
    // coordinates); "" when it shows none.
    QString toolTipAt(QPoint at)
    {
        // A tooltip from an earlier check would otherwise be mistaken for the answer; hiding may
        // take a moment, hence the wait.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("<a tooltip stayed>");
        QWidget* viewport = w_->view->viewport();
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        // Sends the help event directly, so the test need not rest the mouse until the tooltip
        // delay has passed.
        QApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Drags the right border of a column by `dx` pixels with the mouse.
    void dragBorder(int column, int dx)
    {
        const QHeaderView* header = w_->view->header();
        // The last pixel of the column: a column that starts at 100 and is 50 wide is taken hold
        // of at 149.
        const QPoint from(header->sectionViewportPosition(column) + header->sectionSize(column) - 1,
                          header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(header->viewport(), from + QPoint(dx, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, from + QPoint(dx, 0));
    }

    // Picks the command in an open menu; closes it when there is none.
    static bool choose(QMenu* menu, const QString& command)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == command) {
                menu->setActiveAction(action);
                // Return triggers the active entry and closes the menu, as a user would do it with
                // the keyboard.
                QTest::keyClick(menu, Qt::Key_Return);
                return true;
            }
        }
        // An open menu would keep its event loop running and the click that opened it would not
        // return, so it is closed even when the command is missing.
        menu->close();
        return false;
    }

    void renameTo(const QString& item, const QString& newName, Qt::Key key)
    {
        // F2 edits the current row, so the item has to be selected first.
        w_->select(item);
        QTest::keyClick(w_->view, Qt::Key_F2);
        QLineEdit* editor = w_->editor();
        QVERIFY(editor);
        // The old name is deleted explicitly. For an empty newName nothing is typed, and the field
        // would otherwise still hold the old name.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, newName);
        // Return accepts the text and Esc cancels; callers wait for the result themselves.
        QTest::keyClick(editor, key);
    }

    QTemporaryDir temp_;
    QStringList messages_;
    std::unique_ptr<ShellWindow> w_;
};

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<ShellListViewTest>(argc, argv);
}
#include "shell_list_view_test.moc"
