// The main window's run over a folder tree, the check box clicked as a user
// would: the mirrored outputs, the status and count over the tree's files,
// a stop answered "Ja" and "Nein", and a subfolder that fails alone.
#include <functional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "tests/support/fixture_copy.h"
#include "tests/support/gui_test_main.h"
#include "tests/ui/box_answerer.h"
#include "tests/ui/shown_window.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"
#include "ui/unit1.h"

namespace fotoschlank {
namespace {

using test::BoxAnswerer;
using test::contents;

// Clicks through runs of the shown window over a small tree of JPEGs, made anew for each test, and
// compares the list, the label, the messages and the files on disk. A test chooses the folder,
// ticks the subfolder box if it wants the tree, sets up the box answerer and clicks the start
// button, a click that returns when the run is over. What happens in between is seen by a
// zero-interval timer, which records each change of the status text and can fire one action at a
// given text.
const QString testdata = QStringLiteral(FOTOSCHLANK_TESTDATA);

// Anything that must observe or disturb a run has to be in place before the start button is
// clicked, because the test's own code goes on only after the run.
class TreeRunTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(test::showWindowWithFolder(form, dir));
        // a.jpg at the top; below it Tag 1/b.jpg, Tag 2/Abend/c.jpg, Tag 2/d.jpg.
        for (const char* name : {"a.jpg", "Tag 1/b.jpg", "Tag 2/Abend/c.jpg", "Tag 2/d.jpg", "Tag 2/notiz.txt"}) {
            const QString path = dir->filePath(QString::fromUtf8(name));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            // The text file gets JPEG bytes too, so only its name keeps it out of the run.
            FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", path);
        }
        statuses.clear();
    }
    void cleanup()
    {
        // The timer's lambda reads the form's status label, so the timer has to go before the
        // form.
        watcher.reset();
        form.reset();
        dir.reset();
    }

    void runOverTheTreeMirrorsIt()
    {
        showFolder();
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        QVERIFY(form->subfoldersBox()->isChecked());
        // Nothing handles events between here and the click on start, so the idle text does not
        // enter the record and its first entry is "(1/4)".
        watchStatus();
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Die Dateien wurden komprimiert."));
        // The order counts as well, since whole lists are compared: the entries under the Tag
        // folders come before a.jpg.
        const QStringList expected = {"Tag 1/b.jpg", "Tag 2/Abend/c.jpg", "Tag 2/d.jpg", "a.jpg"};
        QStringList listed;
        for (int i = 0; i < form->jpegList()->count(); ++i)
            listed << QDir::fromNativeSeparators(form->jpegList()->item(i)->text());
        QCOMPARE(listed, expected);
        for (const QString& file : expected) {
            // "Tag 2/Abend/c.jpg" becomes "Komprimiert/Tag 2/Abend/klein_c.jpg". For a.jpg, path()
            // is ".", which gives "Komprimiert/./klein_a.jpg", the same file as without the dot.
            const QString output = dir->filePath(QStringLiteral("Komprimiert/") + QFileInfo(file).path() +
                                                 QStringLiteral("/klein_") + QFileInfo(file).fileName());
            // contents() gives empty bytes for a missing output, which differ from the source's,
            // so absence fails here too.
            QCOMPARE(contents(output), contents(dir->filePath(file)));  // within the target: copied
        }
        // There is one target at the top of the tree, not one in every subfolder.
        QVERIFY(!QDir(dir->filePath(QStringLiteral("Tag 1/Komprimiert"))).exists());
        // "Fertig!" has to be set while events are still handled within the click, as the timer
        // gets no turn afterwards.
        QCOMPARE(statuses, (std::vector<QString>{"Bin am Arbeiten! (1/4)", "Bin am Arbeiten! (2/4)",
                                                 "Bin am Arbeiten! (3/4)", "Bin am Arbeiten! (4/4)", "Fertig!"}));
    }

    void boxUncheckedTakesTheFolderAlone()
    {
        showFolder();
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        QCOMPARE(form->jpegList()->count(), 1);
        QVERIFY(QFile::exists(dir->filePath(QStringLiteral("Komprimiert/klein_a.jpg"))));
        QVERIFY(!QDir(dir->filePath(QStringLiteral("Komprimiert/Tag 1"))).exists());
    }

    void countLabelCountsTheTreeInTheBackground()
    {
        showFolder();
        QCOMPARE(form->jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien = 1"));
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        // The tree is counted in the background, so this polls until the second line appears.
        // Unticking the box below must take effect at once.
        QTRY_COMPARE(form->jpegCountLabel()->text(),
                     QStringLiteral("Anzahl der JPG-Dateien = 1\n(mit Unterordnern 4)"));
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        QCOMPARE(form->jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien = 1"));
        // Both lines fit the label.
        const QString longest = QStringLiteral("Anzahl der JPG-Dateien = 99999\n(mit Unterordnern 99999)");
        // With no flags set, size() honours the line break and measures both lines; five digits in
        // each number stand for a very large folder.
        const QSize needed = QFontMetrics(form->jpegCountLabel()->font()).size(0, longest);
        QVERIFY(needed.width() <= form->jpegCountLabel()->width());
        QVERIFY(needed.height() <= form->jpegCountLabel()->height());
    }

    // Phone photos in the tree keep their own number, beside the folder's
    // own split; both lines fit the label.
    void countLabelKeepsTheSplitOverTheTree()
    {
        // Only three of these are expected in the tree's number: the one under Komprimiert lies in
        // the run's own target. The files stay empty, as counting goes by name.
        for (const char* name :
             {"IMG_1.HEIC", "Tag 1/IMG_2.heic", "Tag 2/Abend/IMG_3.HEIF", "Komprimiert/IMG_4.heic"}) {
            const QString path = dir->filePath(QString::fromUtf8(name));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        showFolder();
        QLabel* label = form->jpegCountLabel();
        const QString folderOnly = label->text();
        // Line breaks are turned into spaces first, so the test fixes the wording and not where
        // the label wraps.
        QCOMPARE(folderOnly.split(QLatin1Char('\n')).join(QLatin1Char(' ')),
                 QStringLiteral("Anzahl der JPG-Dateien = 1 (+ 1 HEIC)"));
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        QTRY_VERIFY(label->text().contains(QStringLiteral("Unterordnern")));
        QCOMPARE(label->text().split(QLatin1Char('\n')).join(QLatin1Char(' ')),
                 QStringLiteral("Anzahl der JPG-Dateien = 1 (+ 1 HEIC) (mit Unterordnern 4 + 3 HEIC)"));
        const QSize needed = QFontMetrics(label->font()).size(0, label->text());
        QVERIFY(needed.width() <= label->width());
        QVERIFY(needed.height() <= label->height());
        // A tiny font would make any text fit, so a lower limit goes with the two size checks.
        QVERIFY(QFontInfo(label->font()).pixelSize() >= 8);
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        QCOMPARE(label->text(), folderOnly);
    }

    void stopInATree_data()
    {
        QTest::addColumn<QString>("answer");
        // The answers are button texts, with the mnemonic sign that belongs to them.
        QTest::newRow("Ja") << "&Ja";
        QTest::newRow("Nein") << "&Nein";
    }
    void stopInATree()
    {
        QFETCH(QString, answer);
        // An earlier output in a mirrored folder this run does not make.
        QVERIFY(QDir().mkpath(dir->filePath(QStringLiteral("Komprimiert/Tag 1"))));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg",
                                 dir->filePath(QStringLiteral("Komprimiert/Tag 1/alt.jpg")));
        showFolder();
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        // At "(4/4)" the files b, c and d are finished and a.jpg is in hand, so there are three
        // outputs for the answer to keep or remove.
        atStatus(QStringLiteral("Bin am Arbeiten! (4/4)"),
                 [this] { QTest::mouseClick(form->stopButton(), Qt::LeftButton); });
        BoxAnswerer answerer({answer});
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        // The warning is the only box for either answer: no closing message follows a stop.
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].title, QStringLiteral("Warnung"));
        const QString target = dir->filePath(QStringLiteral("Komprimiert"));
        const bool yes = answer == QStringLiteral("&Ja");
        // "Ja" removes what the run has written so far, "Nein" leaves it.
        for (const char* output : {"Tag 1/klein_b.jpg", "Tag 2/Abend/klein_c.jpg", "Tag 2/klein_d.jpg"})
            QCOMPARE(QFile::exists(target + QLatin1Char('/') + QString::fromUtf8(output)), !yes);
        // The run's own folders go, the one with another file stays.
        QCOMPARE(QDir(target + QStringLiteral("/Tag 2")).exists(), !yes);
        QVERIFY(QFile::exists(target + QStringLiteral("/Tag 1/alt.jpg")));
        QVERIFY(QDir(target).exists());
        // The originals must survive both answers.
        for (const char* name : {"a.jpg", "Tag 1/b.jpg", "Tag 2/Abend/c.jpg", "Tag 2/d.jpg"})
            QVERIFY(QFile::exists(dir->filePath(QString::fromUtf8(name))));
    }

    void aSubfolderThatFailsIsNamedAtTheEnd()
    {
        QVERIFY(QDir().mkpath(dir->filePath(QStringLiteral("Komprimiert"))));
        // A plain file where the mirrored folder should go: Komprimiert/Tag 1 cannot be created,
        // so that subfolder alone fails.
        QFile blocker(dir->filePath(QStringLiteral("Komprimiert/Tag 1")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        showFolder();
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        // First the failed subfolders, then the usual closing message, as the rest of the tree was
        // still done.
        QCOMPARE(answerer.seen().size(), size_t(2));
        const QString message = answerer.seen()[0].text;
        QVERIFY2(message.startsWith(QStringLiteral("Diese Unterordner wurden nicht bearbeitet:\nTag 1: ")),
                 qPrintable(message));
        // One line break, the one after the heading, means exactly one subfolder is listed. The
        // reason after "Tag 1: " is left open.
        QCOMPARE(message.count(QLatin1Char('\n')), 1);
        QCOMPARE(answerer.seen()[1].text, QStringLiteral("Die Dateien wurden komprimiert."));
        QVERIFY(QFile::exists(dir->filePath(QStringLiteral("Komprimiert/Tag 2/klein_d.jpg"))));
        QVERIFY(QFile::exists(dir->filePath(QStringLiteral("Komprimiert/klein_a.jpg"))));
    }

private:
    void showFolder()
    {
        form->chooseFolder(dir->path());
        QCOMPARE(form->folderChooser()->path(), dir->path());
    }

    void watchStatus()
    {
        // Replacing the timer also ends an earlier watch.
        watcher = std::make_unique<QTimer>();
        watcher->setInterval(0);
        connect(watcher.get(), &QTimer::timeout, [this] {
            const QString now = form->statusLabel()->text();
            // Stores changes only, so a text that stays over many ticks appears once.
            if (statuses.empty() || statuses.back() != now)
                statuses.push_back(now);
            if (action && now == actionStatus) {
                // Taken out and cleared before the call, because the action may open a box whose
                // event loop lets this timer fire again at the same status. With the action still
                // in place, it would run a second time. The explicit nullptr is needed since a
                // moved-from std::function is not sure to be empty.
                auto once = std::move(action);
                action = nullptr;
                once();
            }
        });
        watcher->start();
    }

    void atStatus(const QString& text, std::function<void()> todo)
    {
        // Text and action are set before the timer starts, so no tick can miss them.
        actionStatus = text;
        action = std::move(todo);
        watchStatus();
    }

    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QTimer> watcher;
    std::vector<QString> statuses;
    QString actionStatus;
    // Empty when nothing is pending; it fires at most once for each atStatus().
    std::function<void()> action;
};

}  // namespace
}  // namespace fotoschlank

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::TreeRunTest>(argc, argv);
}

#include "tree_run_test.moc"
