// The folder chooser: its entries, its path reading, and how a pick moves the
// view and runs the count.
#include <memory>

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/shell/posix/shell_test_support.h"
#include "tests/support/gui_test_main.h"

using fotoschlank::ShellComboBox;
using fotoschlank::test::kDesignCaption;
using fotoschlank::test::makeFolder;
using fotoschlank::test::ShellWindow;

namespace {

// One row of the chooser reduced to what the tests compare: the path behind it and its indentation
// level, with the Desktop at 0.
struct Entry {
    QString path;
    int depth;
};

QList<Entry> entriesOf(const ShellComboBox& combo)
{
    QList<Entry> entries;
    for (int i = 0; i < combo.count(); ++i)
        entries.append({combo.itemData(i, ShellComboBox::PathRole).toString(),
                        combo.itemData(i, ShellComboBox::DepthRole).toInt()});
    return entries;
}

// Gives -1 when no entry has the path, so callers check the result before they use it as a row.
int indexOf(const ShellComboBox& combo, const QString& path)
{
    return combo.findData(path, ShellComboBox::PathRole);
}

}  // namespace

// Each test works on a fresh ShellWindow in w_, whose view, chooser and label are wired together.
// The folders made under desktop_ lie on disk and outlive the window.
class ShellComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Only the path is worked out here; tests that need folders on the Desktop create them
        // themselves.
        desktop_ = QDir::homePath() + "/Desktop";
        w_ = std::make_unique<ShellWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&w_->window));
    }

    // Runs after a failed test too, so no window is left over for the next one.
    void cleanup() { w_.reset(); }

    void settings()
    {
        QCOMPARE(w_->combo->maxVisibleItems(), 8);
        QVERIFY(!w_->combo->isEditable());
        QVERIFY(!w_->combo->itemIcon(0).isNull());
    }

    void dropDown_showsEightEntriesAndScrolls()
    {
        for (int i = 0; i < 10; ++i)
            makeFolder(desktop_ + "/Ordner " + QString::number(i));
        // The window from init() was filled before the ten folders existed, so a new one is needed
        // to list them.
        w_ = std::make_unique<ShellWindow>();
        QVERIFY(w_->combo->count() > 8);
        w_->combo->showPopup();
        QAbstractItemView* list = w_->combo->view();
        QTRY_VERIFY(list->isVisible());
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
        // Less than nine row heights means that at most eight whole rows fit, whatever the style's
        // row height is.
        QVERIFY(list->viewport()->height() < 9 * list->sizeHintForRow(0));
        w_->combo->hidePopup();
        // The folders lie on the Desktop that later windows list as well, so they are taken away
        // again.
        for (int i = 0; i < 10; ++i)
            QVERIFY(QDir(desktop_ + "/Ordner " + QString::number(i)).removeRecursively());
    }

    void path_readings()
    {
        QCOMPARE(w_->combo->path(), desktop_);
        QCOMPARE(w_->combo->itemText(0), QStringLiteral("Desktop"));
        // With no current entry the path is empty, not the last one shown.
        w_->combo->setCurrentIndex(-1);
        QCOMPARE(w_->combo->path(), QString());

        const QString folder = makeFolder(desktop_ + "/Lesen");
        // The chooser is not touched directly: moving the view has to bring it along.
        w_->view->showFolder(folder);
        QCOMPARE(w_->combo->path(), folder);
        QCOMPARE(w_->combo->currentText(), QStringLiteral("Lesen"));
        w_->view->showFolder(QStringLiteral("Computer"));
        QCOMPARE(w_->combo->path(), QStringLiteral("Computer"));
        QVERIFY(w_->paths().contains(QStringLiteral("/")));
    }

    // The Desktop as the user's system names it in ~/.config/user-dirs.dirs;
    // without that folder the Desktop is the home folder, under its name.
    void desktop_showsTheUsersOwnFolderName_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("German system") << "$HOME/Schreibtisch"
                                       << "/Schreibtisch"
                                       << "Schreibtisch";
        // The empty "shown" stands for the home folder itself, since the tests append it to the
        // home path.
        QTest::newRow("folder missing") << "$HOME/Arbeitsfläche"
                                        << "" << QFileInfo(QDir::homePath()).fileName();
    }

    void desktop_showsTheUsersOwnFolderName()
    {
        QFETCH(QString, configured);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        const QString home = QDir::homePath();
        const QString settings =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs");
        // Gone again however the test ends: the other tests want the usual Desktop.
        struct Undo {
            // A failed QVERIFY returns from the test at once, so the clean-up sits in a
            // destructor. An empty folder must be skipped: for the missing-folder row, home +
            // shown would be the home folder itself, and removeRecursively would delete it.
            QString settings, folder;
            ~Undo()
            {
                QFile::remove(settings);
                if (!folder.isEmpty())
                    QDir(folder).removeRecursively();
            }
        } undo{settings, shown.isEmpty() ? QString() : home + shown};
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write("XDG_DESKTOP_DIR=\"" + configured.toUtf8() + "\"\n");
        // Closing writes the buffered line out before the window below reads the settings.
        file.close();
        // Making the subfolder Urlaub also makes the Desktop folder around it. In the other row
        // the configured folder stays missing, which is the case under test.
        if (!shown.isEmpty())
            makeFolder(home + shown + "/Urlaub");

        // The window from init() was built before the settings file existed and still shows the
        // usual Desktop, so the test uses its own.
        ShellWindow own;
        QCOMPARE(own.view->folderPath(), home + shown);
        QCOMPARE(own.combo->itemText(0), name);
        QCOMPARE(own.combo->currentText(), name);
        if (!shown.isEmpty()) {
            QVERIFY(own.names().contains(QStringLiteral("Urlaub")));
            QVERIFY(own.combo->findText(QStringLiteral("Desktop")) < 0);
            // Seen from the home folder, the Desktop is an ordinary entry and must carry the same
            // name there.
            own.view->showFolder(home);
            QVERIFY(own.names().contains(name));
        }
    }

    void entries_showTheWayDownIndentedByDepth()
    {
        // The way down gives Reise depth 1, Tag 1 depth 2 and Fotos depth 3 in consecutive rows,
        // so the current entry is two rows below Reise.
        const QString deep = makeFolder(desktop_ + "/Reise/Tag 1/Fotos");
        makeFolder(desktop_ + "/Anderes");
        w_->view->showFolder(deep);
        const QList<Entry> entries = entriesOf(*w_->combo);

        QCOMPARE(entries.first().path, desktop_);
        QCOMPARE(entries.first().depth, 0);
        const int reise = indexOf(*w_->combo, desktop_ + "/Reise");
        QVERIFY(reise > 0);
        QCOMPARE(entries.at(reise).depth, 1);
        QCOMPARE(entries.at(reise + 1).path, desktop_ + "/Reise/Tag 1");
        QCOMPARE(entries.at(reise + 1).depth, 2);
        QCOMPARE(entries.at(reise + 2).path, deep);
        QCOMPARE(entries.at(reise + 2).depth, 3);
        QCOMPARE(w_->combo->currentIndex(), reise + 2);
        QCOMPARE(w_->combo->currentText(), QStringLiteral("Fotos"));

        // The Desktop's other folders, the home folder, Computer and its drives.
        QCOMPARE(entries.at(indexOf(*w_->combo, desktop_ + "/Anderes")).depth, 1);
        QCOMPARE(entries.at(indexOf(*w_->combo, QDir::homePath())).depth, 1);
        const int computer = indexOf(*w_->combo, QStringLiteral("Computer"));
        QVERIFY(computer > 0);
        QCOMPARE(entries.at(computer).depth, 1);
        QCOMPARE(entries.at(computer + 1).path, QStringLiteral("/"));
        QCOMPARE(entries.at(computer + 1).depth, 2);
    }

    void entries_outsideTheHomeGoThroughComputer()
    {
        w_->view->showFolder(QStringLiteral("/usr/share"));
        const QList<Entry> entries = entriesOf(*w_->combo);
        int i = w_->combo->currentIndex();
        QCOMPARE(entries.at(i).path, QStringLiteral("/usr/share"));
        // Walking back up the way: one level less each step, down to the drive
        // holding the folder, which sits below Computer.
        while (entries.at(i).depth > 2) {
            QVERIFY(i > 0);
            QCOMPARE(entries.at(i - 1).depth, entries.at(i).depth - 1);
            QVERIFY(entries.at(i).path.startsWith(entries.at(i - 1).path));
            --i;
        }
        QVERIFY(QStringLiteral("/usr/share").startsWith(entries.at(i).path));
        // Other drives may be listed between this one and Computer, all at depth 2, so they are
        // stepped over.
        while (entries.at(i).depth == 2)
            --i;
        QCOMPARE(entries.at(i).path, QStringLiteral("Computer"));
        QCOMPARE(entries.at(i).depth, 1);
    }

    // One pick must raise change once, and the count must be that of the picked folder: two of its
    // three files are JPEGs. A count made before the view moved would give the Desktop's number.
    void pick_movesTheViewFirstThenCounts()
    {
        // The chooser lists the Desktop's folders as they were when it was last rebuilt.
        const QString folder = makeFolder(desktop_ + "/Gewaehlt", {"a.jpg", "b.jpg", "c.txt"});
        w_ = std::make_unique<ShellWindow>();
        QSignalSpy changes(w_->combo, &ShellComboBox::change);
        pickByPopup(indexOf(*w_->combo, folder));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(w_->view->folderPath(), folder);
        QCOMPARE(w_->combo->path(), folder);
        QCOMPARE(w_->label->text(), QStringLiteral("Anzahl der JPG-Dateien = 2"));
    }

    void repick_countsWithoutRefilling()
    {
        const QString folder = makeFolder(desktop_ + "/Nochmal", {"a.jpg"});
        w_->view->showFolder(folder);
        // Watched from here on, because showFolder above resets the model itself.
        QSignalSpy refills(w_->view->model(), &QAbstractItemModel::modelReset);
        pickByPopup(w_->combo->currentIndex());
        QCOMPARE(w_->label->text(), QStringLiteral("Anzahl der JPG-Dateien = 1"));
        QCOMPARE(refills.count(), 0);
        QCOMPARE(w_->view->folderPath(), folder);
        QCOMPARE(w_->combo->path(), folder);
    }

    void arrowsInOpenDropDown_leaveChooserAndViewTogether()
    {
        QSignalSpy changes(w_->combo, &ShellComboBox::change);
        w_->combo->showPopup();
        QAbstractItemView* list = w_->combo->view();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        // The highlighted row has moved while the chosen entry has not; moving through an open
        // list is not yet a pick.
        QVERIFY(list->currentIndex().row() != w_->combo->currentIndex());
        QCOMPARE(w_->combo->path(), w_->view->folderPath());
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(w_->combo->path(), desktop_);
        QCOMPARE(w_->view->folderPath(), desktop_);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(w_->label->text(), kDesignCaption);
    }

    // With the list closed there is nothing to confirm, so a single Down moves the view to the
    // next entry and counts at once.
    void arrowOnClosedChooser_isAPick()
    {
        QTest::keyClick(w_->combo, Qt::Key_Down);
        QCOMPARE(w_->combo->path(), w_->view->folderPath());
        QVERIFY(w_->view->folderPath() != desktop_);
        QVERIFY(w_->label->text().startsWith(QStringLiteral("Anzahl der JPG-Dateien = ")));
    }

    void startUpAndSwitches_neverRaiseChange()
    {
        ShellWindow other;
        QSignalSpy changes(other.combo, &ShellComboBox::change);
        const QString folder = makeFolder(desktop_ + "/Still", {"a.jpg"});
        other.view->showFolder(folder);
        other.select("a.jpg");
        QTest::keyClick(other.view, Qt::Key_Backspace);
        // Delivers whatever is still queued, so that a late change signal would be seen before the
        // count is read.
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(other.label->text(), kDesignCaption);
    }

private:
    // Picks an entry as a user does, by opening the list and confirming a row with Return. A plain
    // setCurrentIndex on the chooser would not go through the list. A failed check leaves this
    // helper, not the calling test.
    void pickByPopup(int index)
    {
        QVERIFY(index >= 0);
        w_->combo->showPopup();
        QAbstractItemView* list = w_->combo->view();
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
    }

    QString desktop_;
    std::unique_ptr<ShellWindow> w_;
};

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<ShellComboBoxTest>(argc, argv);
}
#include "shell_combo_box_test.moc"
