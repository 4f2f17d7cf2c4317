// Phone photos (HEIC) in the main window: the count label beside the JPEG
// count, a run over HEIC files and JPEGs with its outputs checked by djpeg,
// a stop whose clean-up takes the HEIC outputs as it takes the JPEGs', and a
// damaged HEIC ending the run with its German message.
#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "tests/support/fixture_copy.h"
#include "tests/support/gui_test_main.h"
#include "tests/ui/box_answerer.h"
#include "tests/ui/djpeg_size.h"
#include "tests/ui/shown_window.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"
#include "ui/unit1.h"

namespace fotoschlank {
namespace {

using test::BoxAnswerer;
using test::djpegSize;

const QString testdata = QStringLiteral(FOTOSCHLANK_TESTDATA);

// The tests here are of two kinds. The label tests create empty files, since the count goes by the
// names, and send the folder widgets' signals to have it renewed. The run tests copy real photos,
// click start and check the outputs as soon as the click returns, which is after the run has
// ended. A stop in the middle goes through atStatus(), whose timer fires while the run handles
// events.
class HeicWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(test::showWindowWithFolder(form, dir)); }
    // The timer is removed before the window whose status label it reads, and the window before
    // its folder.
    void cleanup()
    {
        watcher.reset();
        form.reset();
        dir.reset();
    }

    void countLabelAddsTheHeicFilesAndFits_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("caption");
        QTest::newRow("JPEGs only") << QStringList{"a.jpg", "b.JPG", "c.txt"}
                                    << QStringLiteral("Anzahl der JPG-Dateien = 2");
        // Upper and lower case count alike and .heif counts as HEIC. x.heic.bak does not, because
        // its last ending is .bak.
        QTest::newRow("with HEIC") << QStringList{"a.jpg",      "b.JPG",      "IMG_1.HEIC",
                                                  "IMG_2.heic", "IMG_3.heif", "x.heic.bak"}
                                   << QStringLiteral("Anzahl der JPG-Dateien = 2 (+ 3 HEIC)");
        // 120 files of each kind give the longest caption of these rows, the hardest one to fit
        // into the label.
        QStringList many;
        for (int i = 0; i < 120; ++i)
            many << QStringLiteral("IMG_%1.jpg").arg(i) << QStringLiteral("IMG_%1.HEIC").arg(i);
        QTest::newRow("three digits each") << many << QStringLiteral("Anzahl der JPG-Dateien = 120 (+ 120 HEIC)");
        QTest::newRow("HEIC only") << QStringList{"IMG_1.HEIC"}
                                   << QStringLiteral("Anzahl der JPG-Dateien = 0 (+ 1 HEIC)");
    }
    void countLabelAddsTheHeicFilesAndFits()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, caption);
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement.
        for (const QString& name : names)
            QVERIFY(QFile(dir->filePath(name)).open(QIODevice::WriteOnly));
        showFolder();
        QLabel* label = form->jpegCountLabel();
        // Kept to show at the end that a caption which needed another font does not change the
        // label for good.
        const QFont normal = label->font();
        // Emitted directly in place of a real double click; the label is expected to show the new
        // count as soon as the signal returns.
        emit form->folderView()->dblClick();
        QString shown = label->text();
        // The label may break a long caption into two lines. Turning the break into a blank lets
        // one expected text serve both layouts.
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QCOMPARE(shown, caption);
        // Without the single-line flag, size() counts line breaks, so two lines are measured as
        // the wider of the two and their joint height.
        const QSize needed = QFontMetrics(label->font()).size(0, label->text());
        // The width must leave 6 pixels to spare, the height may be used up. On failure the
        // caption is printed.
        QVERIFY2(needed.width() + 6 <= label->width() && needed.height() <= label->height(), qPrintable(label->text()));
        // Back in a folder without HEIC files: the old text in the old font.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("leer")));
        form->folderView()->showFolder(dir->filePath(QStringLiteral("leer")));
        // The second way to a new count, through the signal of the folder chooser and not that of
        // the folder view.
        emit form->folderChooser()->change();
        QCOMPARE(label->text(), QStringLiteral("Anzahl der JPG-Dateien = 0"));
        QCOMPARE(label->font(), normal);
    }

    // IMG_0001 exists as HEIC and as JPG. A HEIC output keeps the whole source name and gets .jpg
    // added, so klein_IMG_0001.HEIC.jpg and klein_IMG_0001.JPG lie side by side.
    void runConvertsHeicFilesBesideJpegs()
    {
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/heic/grid-12mp.heic", dir->filePath("IMG_0001.HEIC"));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/heic/turned.heic", dir->filePath("IMG_0002.heic"));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath("IMG_0001.JPG"));
        showFolder();
        form->pixelLimitEdit()->setText(QStringLiteral("800"));
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Die Dateien wurden komprimiert."));
        const QString out = dir->filePath(QStringLiteral("Komprimiert/"));
        // The longer side is brought down to the limit of 800 and the shorter one follows at 4 to
        // 3. The other photo, at 240 x 320, lies within the limit.
        QCOMPARE(djpegSize(out + "klein_IMG_0001.HEIC.jpg"), QSize(800, 600));
        QCOMPARE(djpegSize(out + "klein_IMG_0002.heic.jpg"), QSize(240, 320));
        QFile jpeg(out + "klein_IMG_0001.JPG");
        QFile source(dir->filePath("IMG_0001.JPG"));
        QVERIFY(jpeg.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        // The JPEG beside the HEIC files is still copied byte for byte.
        QCOMPARE(jpeg.readAll(), source.readAll());
        QCOMPARE(form->jpegList()->count(), 3);
        QCOMPARE(form->statusLabel()->text(), QStringLiteral("Fertig!"));
        QCOMPARE(form->progressBar()->value(), 0);
    }

    void stopRemovesTheHeicOutputsToo_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("folderStays");
        QTest::newRow("Ja") << "&Ja" << false;
        QTest::newRow("Nein") << "&Nein" << true;
    }
    // Stop is clicked when the third file is announced, so two outputs exist by then and c.heif
    // gets none. The question about the folder is the only box.
    void stopRemovesTheHeicOutputsToo()
    {
        QFETCH(QString, answer);
        QFETCH(bool, folderStays);
        for (const char* name : {"a.heic", "b.HEIC", "c.heif"})
            FOTOSCHLANK_COPY_FIXTURE(testdata + "/heic/small.heic", dir->filePath(QString::fromUtf8(name)));
        showFolder();
        atStatus(QStringLiteral("Bin am Arbeiten! (3/3)"),
                 [this] { QTest::mouseClick(form->stopButton(), Qt::LeftButton); });
        BoxAnswerer answerer({answer});
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        QCOMPARE(answerer.seen().size(), size_t(1));
        const QDir target(dir->filePath(QStringLiteral("Komprimiert")));
        QCOMPARE(target.exists(), folderStays);
        // After "&Nein" both finished outputs stay, each with the spelling of its source name.
        if (folderStays)
            QCOMPARE(target.entryList(QDir::Files), (QStringList{"klein_a.heic.jpg", "klein_b.HEIC.jpg"}));
        QCOMPARE(form->statusLabel()->text(), QStringLiteral("Fertig!"));
        QVERIFY(!form->stopButton()->isVisible());
    }

    // a.heic is sound and comes first, so its output shows that the run got as far as the damaged
    // file.
    void aDamagedHeicEndsTheRunWithItsMessage()
    {
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/heic/small.heic", dir->filePath("a.heic"));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/heic/truncated.heic", dir->filePath("b.heic"));
        showFolder();
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        QCOMPARE(answerer.seen().size(), size_t(1));
        // Just the beginning is compared; the number and text after it are left open.
        QVERIFY2(answerer.seen()[0].text.startsWith(QStringLiteral("HEIC-Fehler #")),
                 qPrintable(answerer.seen()[0].text));
        const QDir target(dir->filePath(QStringLiteral("Komprimiert")));
        // The finished output stays and the damaged file leaves none, not even a partial one.
        QCOMPARE(target.entryList(QDir::Files), QStringList{"klein_a.heic.jpg"});
    }

    // JPEGs by another name join the HEIC files as further photos; the
    // label says "HEIC" only while they are all HEIC files.
    void countLabelNamesFurtherPhotos_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("caption");
        // Only a.jpg counts as a JPG file. Strand.jpeg, b.JPE, c.jfif and IMG_1.HEIC make the 4
        // further photos, and x.jpeg.bak is none.
        QTest::newRow(".jpeg and HEIC") << QStringList{"a.jpg",  "Strand.jpeg", "b.JPE",
                                                       "c.jfif", "IMG_1.HEIC",  "x.jpeg.bak"}
                                        << QStringLiteral("Anzahl der JPG-Dateien = 1 (+ 4 weitere Fotos)");
        // One further photo takes the singular, "weiteres Foto". No HEIC file is needed for this
        // wording.
        QTest::newRow("one .jpeg") << QStringList{"a.jpg", "b.jpg", "Strand.JPEG"}
                                   << QStringLiteral("Anzahl der JPG-Dateien = 2 (+ 1 weiteres Foto)");
    }
    void countLabelNamesFurtherPhotos()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, caption);
        for (const QString& name : names)
            QVERIFY(QFile(dir->filePath(name)).open(QIODevice::WriteOnly));
        showFolder();
        emit form->folderView()->dblClick();
        QString shown = form->jpegCountLabel()->text();
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QCOMPARE(shown, caption);
    }

    // A .jpeg goes the JPEG way, a HEIC under a .jpg name is converted, and
    // the second of two sources of one output name ends the run naming the
    // first, whose output stays.
    void runTakesEveryPhotoAndKeepsTheFirstOfOneOutputName()
    {
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath("Strand.jpeg"));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/heic/turned.heic", dir->filePath("Web.jpg"));
        // Z.HEIC becomes klein_Z.HEIC.jpg by the added ending, and Z.HEIC.jpg becomes the same
        // name by the prefix alone. Z.HEIC is first in order, so the output is its own.
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/heic/small.heic", dir->filePath("Z.HEIC"));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath("Z.HEIC.jpg"));
        showFolder();
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);

        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Die Ausgabedatei klein_Z.HEIC.jpg gehört schon zu Z.HEIC."));
        const QString out = dir->filePath(QStringLiteral("Komprimiert/"));
        // Strand.jpeg and Web.jpg come before the clash, so their outputs are complete although
        // the run ends with a message.
        QFile copy(out + "klein_Strand.jpeg");
        QFile source(dir->filePath("Strand.jpeg"));
        QVERIFY(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), source.readAll());
        QCOMPARE(djpegSize(out + "klein_Web.jpg"), QSize(240, 320));
        // Read after the clash: the output made from Z.HEIC is still there and still a readable
        // JPEG.
        QCOMPARE(djpegSize(out + "klein_Z.HEIC.jpg"), QSize(320, 240));
    }

private:
    void showFolder()
    {
        form->folderView()->showFolder(dir->path());
        QCOMPARE(form->folderChooser()->path(), dir->path());
    }

    // Does `action` once, the first time events are handled with that status.
    void atStatus(const QString& text, std::function<void()> action)
    {
        // There is room for one action. A second call would replace both the action and the timer
        // of the first.
        pending = std::move(action);
        watcher = std::make_unique<QTimer>();
        watcher->setInterval(0);
        // The text is captured by value because the timer fires long after this function has
        // returned.
        connect(watcher.get(), &QTimer::timeout, [this, text] {
            if (pending && form->statusLabel()->text() == text) {
                // Emptied before the call, so the action is not repeated while the status text
                // stays the same.
                auto once = std::move(pending);
                pending = nullptr;
                once();
            }
        });
        watcher->start();
    }

    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QTimer> watcher;
    std::function<void()> pending;
};

}  // namespace
}  // namespace fotoschlank

// The result is that of QTest::qExec(), 0 when all tests passed, so a failure reaches the caller
// as the exit status.
int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::HeicWindowTest>(argc, argv);
}

#include "heic_window_test.moc"
