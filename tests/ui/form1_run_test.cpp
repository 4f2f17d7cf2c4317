// The batch run through the real main window on temporary folders of real
// JPEGs: a full run with its outputs checked against djpeg, the status and
// progress as they show between files, the stop with "&Ja", "&Nein" and Esc,
// an exception in the middle, the blocked and the impossible output folder,
// a start click during a run, and closing the window during a run.
#include <functional>
#include <vector>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "run/batch_run.h"
#include "tests/support/fixture_copy.h"
#include "tests/support/gui_test_main.h"
#include "tests/ui/box_answerer.h"
#include "tests/ui/djpeg_size.h"
#include "tests/ui/shown_window.h"
#include "ui/message_boxes.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"
#include "ui/unit1.h"

namespace fotoschlank {
namespace {

using test::BoxAnswerer;
using test::contents;
using test::djpegSize;

const QString testdata = QStringLiteral(FOTOSCHLANK_TESTDATA);
// The background the status label must keep after a failed run, as expectFailedPass() checks. A
// run that ends normally goes back to the palette's button colour.
const QColor red(255, 0, 0);

// A typical test here fills the empty temporary folder that init() made, shows it in the window
// and clicks start. The click does not return until the run has ended, so the checks follow it
// without waiting, and the BoxAnswerer has to exist before the click to deal with a message box in
// between. Whatever must happen during the run is handed to atStatus() or watchStatus(), whose
// timer fires while the run handles events.
class MainWindowRunTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(test::showWindowWithFolder(form, dir));
        // One test object serves all functions and data rows, so records left from the last one
        // would mix with the new ones.
        statuses.clear();
        bars.clear();
        // Connected after the window is shown, so its set-up leaves nothing in bars. The signal
        // comes only when the value changes, so a value set twice in a row is recorded once.
        connect(form->progressBar(), &QProgressBar::valueChanged, [this](int v) { bars.push_back(v); });
    }
    // The watcher goes first because its callback reads the window's status label, and the window
    // goes before the folder it shows.
    void cleanup()
    {
        watcher.reset();
        form.reset();
        dir.reset();
        // The close request is not a member of the window, so it is taken back here by hand.
        // Otherwise a test that closes the window during a run could hand its request to the next
        // one.
        setCloseRequested(false);
    }

    void fullRunOverRealPhotos()
    {
        const QString edge = testdata + QStringLiteral("/edge/");
        const QString photos = testdata + QStringLiteral("/photos/");
        // Within the target: copied. Above it: re-encoded (one of them grey).
        FOTOSCHLANK_COPY_FIXTURE(edge + "ljt_testorig.jpg", dir->filePath("klein.jpg"));
        FOTOSCHLANK_COPY_FIXTURE(edge + "pil_hopper.jpg", dir->filePath("Hopper.JPG"));
        FOTOSCHLANK_COPY_FIXTURE(edge + "eo_Landscape_6.jpg", dir->filePath("Kamera.jpg"));
        FOTOSCHLANK_COPY_FIXTURE(photos + "immich_craft-beer.jpg", dir->filePath("bier.jpg"));
        FOTOSCHLANK_COPY_FIXTURE(edge + "immich_portrait-orientation-6.jpg", dir->filePath("grau.jpg"));
        // JPEG bytes under a .txt name: the run must choose by the name and leave this file out.
        FOTOSCHLANK_COPY_FIXTURE(edge + "ljt_testorig.jpg", dir->filePath("notiz.txt"));
        showFolder();
        // With these two limits the longer side may have at most 800 pixels and an output must
        // stay below 100 * 1000 bytes, as checked below.
        form->pixelLimitEdit()->setText(QStringLiteral("800"));
        form->sizeTargetEdit()->setText(QStringLiteral("100"));
        // Hashes of the sources, taken before the run, to show afterwards that the run changed
        // none of them.
        QMap<QString, QByteArray> before;
        for (const QString& name : QDir(dir->path()).entryList(QDir::Files))
            before[name] = QCryptographicHash::hash(contents(dir->filePath(name)), QCryptographicHash::Sha256);

        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Die Dateien wurden komprimiert."));
        const QString out = dir->filePath(QStringLiteral("Komprimiert/"));
        // Equal bytes prove a plain copy. A re-encoded file of the same size in pixels would fail
        // here.
        QCOMPARE(contents(out + "klein_klein.jpg"), contents(dir->filePath("klein.jpg")));
        QCOMPARE(contents(out + "klein_Hopper.JPG"), contents(dir->filePath("Hopper.JPG")));
        for (const char* name : {"klein_Kamera.jpg", "klein_bier.jpg", "klein_grau.jpg"}) {
            const QString path = out + QString::fromUtf8(name);
            QVERIFY2(QFileInfo(path).size() > 0 && QFileInfo(path).size() < 100 * 1000, name);
            const QSize size = djpegSize(path);
            QVERIFY2(size.isValid(), name);
            QVERIFY2(std::max(size.width(), size.height()) <= 800, name);
            // mid(6) cuts off the six characters of "klein_", so "klein_bier.jpg" is compared with
            // its source "bier.jpg". Different bytes show that the file was not just copied.
            QVERIFY2(contents(path) != contents(dir->filePath(QString::fromUtf8(name).mid(6))), name);
        }
        QVERIFY(!QFile::exists(out + "klein_notiz.txt"));
        // Walks the names noted before the run, so the new output folder plays no part in the
        // comparison.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(QCryptographicHash::hash(contents(dir->filePath(it.key())), QCryptographicHash::Sha256),
                     it.value());
        QCOMPARE(form->statusLabel()->text(), QStringLiteral("Fertig!"));
        QCOMPARE(form->statusLabel()->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
        QCOMPARE(form->progressBar()->value(), 0);
        QVERIFY(!form->stopButton()->isVisible());
        // Five .jpg names in either case; notiz.txt is not among them.
        QCOMPARE(form->jpegList()->count(), 5);
        QVERIFY(!form->jpegList()->isVisible());
    }

    void statusAndProgressBetweenFiles()
    {
        // The number is padded to two digits, Bild01.jpg to Bild12.jpg, so that the order by name
        // is also the order by number.
        for (int i = 1; i <= 12; ++i)
            FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg",
                                     dir->filePath(QStringLiteral("Bild%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
        showFolder();
        // Started before the click, so the timer is already running when the run first handles
        // events.
        watchStatus();
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        // These are the hundredths done after each file, cut to whole numbers: 1 of 12 gives 8, 2
        // of 12 gives 16. The sixth value is 49 and not the 50 that whole-number arithmetic would
        // give, so a change to the calculation shows up here. After 91 the bar goes straight to 0;
        // no 100 is recorded.
        QCOMPARE(bars, (std::vector<int>{8, 16, 25, 33, 41, 49, 58, 66, 75, 83, 91, 0}));
        std::vector<QString> expected;
        for (int i = 1; i <= 12; ++i)
            expected.push_back(QStringLiteral("Bin am Arbeiten! (%1/12)").arg(i));
        expected.push_back(QStringLiteral("Fertig!"));
        // Repeated readings of one text are merged by the watcher, so each pass appears once
        // however many timer ticks it lasted.
        QCOMPARE(statuses, expected);
        QCOMPARE(answerer.seen().size(), size_t(1));
    }

    // atPass is the file number in the status text at which stop is clicked. At 1 nothing has been
    // written yet, at 2 klein_a.jpg is finished. Where the folder goes, outputs is not compared
    // and stays empty.
    void stop_data()
    {
        QTest::addColumn<int>("atPass");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<bool>("folderStays");
        QTest::newRow("before the first file, Ja") << 1 << "&Ja" << QStringList{} << false;
        QTest::newRow("after the first file, Ja") << 2 << "&Ja" << QStringList{} << false;
        QTest::newRow("after the first file, Nein") << 2 << "&Nein" << QStringList{"klein_a.jpg"} << true;
        // Esc has to count as "no": the folder and the finished output stay, as with "&Nein".
        QTest::newRow("after the first file, Esc") << 2 << "<Esc>" << QStringList{"klein_a.jpg"} << true;
    }
    // The total in the status is 4 although d.txt is no JPEG, so the text to wait for is "(1/4)"
    // or "(2/4)".
    void stop()
    {
        QFETCH(int, atPass);
        QFETCH(QString, answer);
        QFETCH(QStringList, outputs);
        QFETCH(bool, folderStays);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.txt"})
            FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath(QString::fromUtf8(name)));
        showFolder();
        atStatus(QStringLiteral("Bin am Arbeiten! (%1/4)").arg(atPass),
                 [this] { QTest::mouseClick(form->stopButton(), Qt::LeftButton); });
        BoxAnswerer answerer({answer});
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        // A single box, the question about the folder. The message that the files were compressed
        // must not follow a stop.
        QCOMPARE(answerer.seen().size(), size_t(1));
        const QString target = dir->filePath(QStringLiteral("Komprimiert"));
        QCOMPARE(answerer.seen()[0].text,
                 "Soll das Verzeichnis " + QDir::toNativeSeparators(target) + " samt Dateien gelöscht werden?");
        QCOMPARE(answerer.seen()[0].title, QStringLiteral("Warnung"));
        QCOMPARE(QDir(target).exists(), folderStays);
        if (folderStays)
            QCOMPARE(QDir(target).entryList(QDir::Files), outputs);
        // Deleting the output folder must leave the sources alone, whatever the answer was.
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.txt"})
            QVERIFY(QFile::exists(dir->filePath(QString::fromUtf8(name))));
        QCOMPARE(form->statusLabel()->text(), QStringLiteral("Fertig!"));
        QCOMPARE(form->statusLabel()->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
        QCOMPARE(form->progressBar()->value(), 0);
        QVERIFY(!form->stopButton()->isVisible());
        // Stopp is still set after the run has ended, so it can be read here.
        QVERIFY(form->run().Stopp);
    }

    void exceptionInTheMiddle()
    {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath(QString::fromUtf8(name)));
        showFolder();
        // By the time the run reaches b.jpg, a folder has taken its name.
        atStatus(QStringLiteral("Bin am Arbeiten! (2/3)"), [this] {
            // The file has to go first, since mkdir() fails while something else has that name.
            // The run goes on with the name b.jpg and finds a folder there.
            QFile::remove(dir->filePath("b.jpg"));
            QDir(dir->path()).mkdir(QStringLiteral("b.jpg"));
        });
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Dateizugriff verweigert."));
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);
        // One of three files was done when b.jpg failed, so the bar stands at 33.
        expectFailedPass(QStringLiteral("Bin am Arbeiten! (2/3)"), 33);
        // The output finished before the failure stays, and the run does not go on to c.jpg.
        QVERIFY(QFile::exists(dir->filePath("Komprimiert/klein_a.jpg")));
        QVERIFY(!QFile::exists(dir->filePath("Komprimiert/klein_c.jpg")));
        QCOMPARE(form->jpegList()->count(), 3);
        QVERIFY(form->isVisible());
    }

    // A folder whose name ends in .jpg is taken up like a photo and ends the run. "Urlaub.jpg"
    // comes before "z.jpg", so it fails in pass 1 with the bar still at 0, and z.jpg is never
    // reached.
    void subfolderNamedLikeAJpeg()
    {
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("Urlaub.jpg")));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath("z.jpg"));
        showFolder();
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Dateizugriff verweigert."));
        expectFailedPass(QStringLiteral("Bin am Arbeiten! (1/2)"), 0);
        QVERIFY(!QFile::exists(dir->filePath("Komprimiert/klein_z.jpg")));
    }

    void outputFolderBlockedByAFile()
    {
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath("a.jpg"));
        // A plain file with the name of the output folder, so that the folder cannot be created.
        // It also counts as a file, hence the total of 2 below.
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath("Komprimiert"));
        showFolder();
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text,
                 QStringLiteral("Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!"));
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::NoIcon);
        expectFailedPass(QStringLiteral("Bin am Arbeiten! (0/2)"), 0);
        // The run gave up at pass 0, before any name went into the list.
        QCOMPARE(form->jpegList()->count(), 0);
    }

    void virtualFolderCannotHoldTheOutput()
    {
        form->folderView()->showFolder(QStringLiteral("Computer"));
        QCOMPARE(form->folderChooser()->path(), QStringLiteral("Computer"));
        const QString working = QDir::currentPath();
        // "Computer" is no path on disk. If the run built a relative path from it, the output
        // would land in the working directory, so that is moved into the temporary folder, where
        // the check for emptiness would find it.
        QVERIFY(QDir::setCurrent(dir->path()));
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        // Set back before the first check, because a failing QCOMPARE leaves the function and
        // later tests would then start in a removed folder.
        QDir::setCurrent(working);
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Verzeichnis kann nicht erstellt werden."));
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);
        QVERIFY(QDir(dir->path()).isEmpty());
        // Only the start is compared, as the test does not fix how many entries the virtual folder
        // has.
        QVERIFY(form->statusLabel()->text().startsWith(QStringLiteral("Bin am Arbeiten! (0/")));
        QVERIFY(form->stopButton()->isVisible());
    }

    void startClickDuringARunDoesNothing()
    {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath(QString::fromUtf8(name)));
        showFolder();
        watchStatus();
        // The second click is made from the timer, while the first one is still inside the run. A
        // second run would show up as a further message box or as extra entries in bars and
        // statuses.
        atStatus(QStringLiteral("Bin am Arbeiten! (2/3)"),
                 [this] { QTest::mouseClick(form->startButton(), Qt::LeftButton); });
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Die Dateien wurden komprimiert."));
        QCOMPARE(bars, (std::vector<int>{33, 66, 0}));
        QCOMPARE(statuses, (std::vector<QString>{"Bin am Arbeiten! (1/3)", "Bin am Arbeiten! (2/3)",
                                                 "Bin am Arbeiten! (3/3)", "Fertig!"}));
        QCOMPARE(QDir(dir->filePath("Komprimiert")).entryList(QDir::Files).size(), 3);
    }

    // With a target of 200 the photo is copied, with 5 it has to be re-encoded. Each case is
    // closed once by itself and once after a click on stop.
    void closingDuringARun_data()
    {
        QTest::addColumn<bool>("alsoStop");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("sizeTarget");
        const QString copied = QStringLiteral("/edge/ljt_testorig.jpg");
        // Re-encoded: the files after the current one are in flight.
        const QString shrunk = QStringLiteral("/edge/eo_Landscape_6.jpg");
        QTest::newRow("close only") << false << copied << QStringLiteral("200");
        QTest::newRow("stop, then close") << true << copied << QStringLiteral("200");
        QTest::newRow("close with work ahead") << false << shrunk << QStringLiteral("5");
        QTest::newRow("stop, then close with work ahead") << true << shrunk << QStringLiteral("5");
    }
    void closingDuringARun()
    {
        QFETCH(bool, alsoStop);
        QFETCH(QString, photo);
        QFETCH(QString, sizeTarget);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            FOTOSCHLANK_COPY_FIXTURE(testdata + photo, dir->filePath(QString::fromUtf8(name)));
        showFolder();
        form->sizeTargetEdit()->setText(sizeTarget);
        bool stayedOpen = false;
        // The action may use the local variables by reference because it runs inside the start
        // click below, before this function ends.
        atStatus(QStringLiteral("Bin am Arbeiten! (2/3)"), [&] {
            if (alsoStop)
                QTest::mouseClick(form->stopButton(), Qt::LeftButton);
            form->close();
            // close() must not hide the window while the run is still going; it disappears when
            // the run has ended.
            stayedOpen = form->isVisible();
        });
        // The answer is there only in case the question about deleting the folder appears; the
        // check on seen() wants no box at all.
        BoxAnswerer answerer({QStringLiteral("&Ja")});
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        QVERIFY(stayedOpen);
        QVERIFY(answerer.seen().empty());  // neither the question nor the completion message waited
        QVERIFY(!form->isVisible());
        const QStringList outputs = QDir(dir->filePath("Komprimiert")).entryList(QDir::Files);
        // Closing alone lets the run finish all three files. With stop clicked first, just the
        // file done before pass 2 remains, and the folder is kept without a question.
        QCOMPARE(outputs,
                 alsoStop ? QStringList{"klein_a.jpg"} : QStringList({"klein_a.jpg", "klein_b.jpg", "klein_c.jpg"}));
        // Complete outputs only, nothing of the work given up.
        for (const QString& name : outputs)
            QVERIFY2(djpegSize(dir->filePath("Komprimiert/" + name)).isValid(), qPrintable(name));
        // Listing hidden files as well gives the same names, so no temporary file with a leading
        // dot is left behind.
        QCOMPARE(QDir(dir->filePath("Komprimiert")).entryList(QDir::Hidden | QDir::Files), outputs);
        QCOMPARE(form->statusLabel()->text(), QStringLiteral("Fertig!"));
    }

private:
    // A failing QCOMPARE in a helper leaves just the helper. The failure is recorded, but the
    // calling test goes on.
    void showFolder()
    {
        form->folderView()->showFolder(dir->path());
        QCOMPARE(form->folderChooser()->path(), dir->path());
    }

    // Records each new status text that shows while events are handled.
    void watchStatus()
    {
        watcher = std::make_unique<QTimer>();
        // With interval 0 the timer fires whenever the event loop has dealt with its pending
        // events, which during a run is where the run lets events through.
        watcher->setInterval(0);
        connect(watcher.get(), &QTimer::timeout, [this] {
            const QString now = form->statusLabel()->text();
            // Compares with the last entry only, so a text that comes back later is recorded
            // again.
            if (statuses.empty() || statuses.back() != now)
                statuses.push_back(now);
            // An action must not call atStatus() itself: that would append to the vector this loop
            // is walking.
            for (auto& [text, action] : actions) {
                if (action && now == text) {
                    // Moved out and emptied before the call, so that an action runs once although
                    // its text may stay for many ticks.
                    auto once = std::move(action);
                    action = nullptr;
                    once();
                }
            }
        });
        watcher->start();
    }

    // Does `action` once, the first time events are handled with that status.
    void atStatus(const QString& text, std::function<void()> action)
    {
        actions.emplace_back(text, std::move(action));
        // A watcher started earlier by the test is kept; replacing it is not needed, since its
        // callback looks through actions at each tick.
        if (!watcher)
            watchStatus();
        statuses.clear();
    }

    // What a failed run leaves standing: the status text and bar of the pass that failed, the red
    // background and the visible stop button, while the run itself is no longer running. A normal
    // end clears all of these.
    void expectFailedPass(const QString& status, int bar)
    {
        QCOMPARE(form->statusLabel()->text(), status);
        QCOMPARE(form->statusLabel()->palette().color(QPalette::Window), red);
        QCOMPARE(form->progressBar()->value(), bar);
        QVERIFY(form->stopButton()->isVisible());
        QVERIFY(!form->run().running());
    }

    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QTimer> watcher;
    // Status texts with what to do when they show; an entry whose function is empty has been used.
    std::vector<std::pair<QString, std::function<void()>>> actions;
    std::vector<QString> statuses;
    std::vector<int> bars;
};

}  // namespace
}  // namespace fotoschlank

// The test object is built inside runGuiTest(), after the QApplication that its windows need.
int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::MainWindowRunTest>(argc, argv);
}

#include "form1_run_test.moc"
