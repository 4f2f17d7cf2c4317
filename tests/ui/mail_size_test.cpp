// The photos' size against an e-mail, below the run's choices: before a run
// from the listing's sizes (the folder or the tree, following the size
// target, the box and the folder however it was shown), after a run the
// outputs' real total, and "Ordner öffnen" once "Komprimiert" exists.
#include <cstdint>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "tests/support/fixture_copy.h"
#include "tests/support/gui_test_main.h"
#include "tests/ui/box_answerer.h"
#include "tests/ui/shown_window.h"
#include "ui/mail_size_area.h"
#include "ui/metadata_choice.h"
#include "ui/shell/shell_list_view.h"
#include "ui/unit1.h"

namespace fotoschlank {
namespace {

using test::BoxAnswerer;

const QString testdata = QStringLiteral(FOTOSCHLANK_TESTDATA);

// "1,7 MB": tenths of 1000 x 1000 bytes, rounded up, with a German comma.
QString megabytes(std::uint64_t bytes)
{
    const std::uint64_t tenths = (bytes + 99'999) / 100'000;
    return QStringLiteral("%1,%2 MB").arg(tenths / 10).arg(tenths % 10);
}

std::uint64_t sizeOf(const QString& path)
{
    return static_cast<std::uint64_t>(QFileInfo(path).size());
}

// The sizes of the files below `folder`, every level.
std::uint64_t filesBelow(const QString& folder)
{
    std::uint64_t total = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        total += sizeOf(it.next());
    return total;
}

bool writeBytes(const QString& path, qint64 count)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(QByteArray(count, 'x')) == count;
}

class MailSizeTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(test::showWindowWithFolder(form, dir));
        opened.clear();
        form->mailSizeArea()->setFolderOpener([this](const std::string& folder) { opened.push_back(folder); });
    }
    void cleanup()
    {
        form.reset();
        dir.reset();
    }

    void beforeARunFromTheListing()
    {
        const QString small = dir->filePath("a.jpg");       // within the target: at its size
        const QString large = dir->filePath("B.JPG");       // above it: at most the target
        const QString phone = dir->filePath("IMG_1.HEIC");  // within it, but always re-encoded
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", small);
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/eo_Landscape_1.jpg", large);
        QVERIFY(writeBytes(phone, 90'000));
        QVERIFY(writeBytes(dir->filePath("notiz.txt"), 50'000));
        QVERIFY(QDir().mkpath(dir->filePath("Urlaub.jpg")));  // a folder: no photo
        QVERIFY(writeBytes(dir->filePath("Tag 1/c.jpg"), 150'000));
        QVERIFY(writeBytes(dir->filePath("Tag 1/Abend/IMG_2.heif"), 3'000'000));
        QVERIFY(writeBytes(dir->filePath("Komprimiert/klein_alt.jpg"), 70'000));  // an output, no source

        // Shown without the count handler, as by Enter in the view.
        form->folderView()->showFolder(dir->path());
        QCOMPARE(form->jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien:"));
        const std::uint64_t now = sizeOf(small) + sizeOf(large) + 90'000;
        QLabel* label = form->mailSizeArea()->sizeLabel();
        QCOMPARE(
            label->text(),
            QStringLiteral("3 Fotos, %1 → höchstens %2").arg(megabytes(now), megabytes(sizeOf(small) + 2 * 200'000)));

        // The field as a run would read it: hexadecimal too, and no bound without a number.
        form->sizeTargetEdit()->setText(QStringLiteral("1000"));
        QCOMPARE(label->text(), QStringLiteral("3 Fotos, %1 → höchstens %2")
                                    .arg(megabytes(now), megabytes(sizeOf(small) + sizeOf(large) + 1'000'000)));
        form->sizeTargetEdit()->setText(QStringLiteral("$C8"));
        QCOMPARE(
            label->text(),
            QStringLiteral("3 Fotos, %1 → höchstens %2").arg(megabytes(now), megabytes(sizeOf(small) + 2 * 200'000)));
        form->sizeTargetEdit()->setText(QStringLiteral("zwei"));
        QCOMPARE(label->text(), QStringLiteral("3 Fotos, %1").arg(megabytes(now)));
        form->sizeTargetEdit()->setText(QStringLiteral("200"));

        // The tree, counted in the background; "Komprimiert" is no source.
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        const std::uint64_t tree = now + 150'000 + 3'000'000;
        QTRY_COMPARE(label->text(), QStringLiteral("5 Fotos, %1 → höchstens %2")
                                        .arg(megabytes(tree), megabytes(sizeOf(small) + 150'000 + 3 * 200'000)));
        form->sizeTargetEdit()->setText(QStringLiteral("100"));
        QCOMPARE(
            label->text(),
            QStringLiteral("5 Fotos, %1 → höchstens %2").arg(megabytes(tree), megabytes(sizeOf(small) + 4 * 100'000)));

        // Into a subfolder and out again, by the view alone.
        form->folderView()->showFolder(dir->filePath("Tag 1"));
        QTRY_COMPARE(label->text(),
                     QStringLiteral("2 Fotos, %1 → höchstens %2").arg(megabytes(3'150'000), megabytes(2 * 100'000)));
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        QCOMPARE(label->text(),
                 QStringLiteral("1 Foto, %1 → höchstens %2").arg(megabytes(150'000), megabytes(100'000)));

        // "Komprimiert" exists beside the folder shown first, not in "Tag 1".
        QVERIFY(!form->mailSizeArea()->openButton()->isEnabled());
        form->folderView()->showFolder(dir->path());
        QVERIFY(form->mailSizeArea()->openButton()->isEnabled());
    }

    void afterARun_data()
    {
        QTest::addColumn<bool>("tree");
        QTest::newRow("the folder") << false;
        QTest::newRow("the tree") << true;
    }
    void afterARun()
    {
        QFETCH(bool, tree);
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath("a.jpg"));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/eo_Landscape_1.jpg", dir->filePath("b.jpg"));
        QVERIFY(QDir().mkpath(dir->filePath("Tag 1")));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/eo_Landscape_1.jpg", dir->filePath("Tag 1/c.jpg"));
        form->chooseFolder(dir->path());
        if (tree)
            QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        QPushButton* open = form->mailSizeArea()->openButton();
        QVERIFY(!open->isEnabled());

        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Die Dateien wurden komprimiert."));

        const QString target = dir->filePath("Komprimiert");
        QCOMPARE(QDir(target).exists("Tag 1"), tree);
        const std::uint64_t outputs = filesBelow(target);
        QVERIFY(outputs > 0);
        QLabel* label = form->mailSizeArea()->sizeLabel();
        QCOMPARE(label->text(), QStringLiteral("Komprimiert: %1 – passt in eine E-Mail").arg(megabytes(outputs)));
        // A picture of the window after the run, for people.
        if (const QString folder = qEnvironmentVariable("FOTOSCHLANK_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(form->grab().save(
                QStringLiteral("%1/e-mail-nach-dem-lauf-%2.png").arg(folder, tree ? "baum" : "ordner")));
        QVERIFY(open->isEnabled());
        // Reached by Tab after the choices, and pressed by Enter as by a click.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->metadataChoice()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), open);
        QTest::keyClick(open, Qt::Key_Return);
        QCOMPARE(opened.size(), size_t(1));
        opened.clear();
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(opened, (std::vector<std::string>{QDir::toNativeSeparators(target).toStdString()}));

        // The same folder listed again keeps it; a change of the target does not.
        form->folderView()->refresh();
        QCOMPARE(label->text(), QStringLiteral("Komprimiert: %1 – passt in eine E-Mail").arg(megabytes(outputs)));
        form->sizeTargetEdit()->setText(QStringLiteral("300"));
        QTRY_VERIFY(label->text().startsWith(tree ? QStringLiteral("3 Fotos, ") : QStringLiteral("2 Fotos, ")));
    }

    // Stopped and answered "Ja": nothing is left to show but the photos.
    void afterAStopThatDeletedTheOutputs()
    {
        for (const char* name : {"a.jpg", "b.jpg"})
            FOTOSCHLANK_COPY_FIXTURE(testdata + "/edge/ljt_testorig.jpg", dir->filePath(QString::fromUtf8(name)));
        form->chooseFolder(dir->path());
        const QString before = form->mailSizeArea()->sizeLabel()->text();
        QVERIFY(before.startsWith(QStringLiteral("2 Fotos, ")));
        // Stopped before the second file, after the first was written.
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, [this, &watcher] {
            if (form->statusLabel()->text() == QStringLiteral("Bin am Arbeiten! (2/2)")) {
                watcher.stop();
                QTest::mouseClick(form->stopButton(), Qt::LeftButton);
            }
        });
        watcher.start();
        BoxAnswerer answerer({QStringLiteral("&Ja")});
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].title, QStringLiteral("Warnung"));
        QVERIFY(!QDir(dir->filePath("Komprimiert")).exists());
        QCOMPARE(form->mailSizeArea()->sizeLabel()->text(), before);
        QVERIFY(!form->mailSizeArea()->openButton()->isEnabled());
    }

    void aFolderWithoutPhotos()
    {
        QVERIFY(writeBytes(dir->filePath("notiz.txt"), 1'000));
        form->chooseFolder(dir->path());
        QLabel* label = form->mailSizeArea()->sizeLabel();
        QCOMPARE(label->text(), QStringLiteral("Keine Fotos"));
        QVERIFY(!form->mailSizeArea()->openButton()->isEnabled());
        BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), size_t(1));
        // The window's run still makes its folder, which can now be opened.
        QCOMPARE(label->text(), QStringLiteral("Keine Fotos"));
        QVERIFY(form->mailSizeArea()->openButton()->isEnabled());
        QTest::mouseClick(form->subfoldersBox(), Qt::LeftButton);
        QTRY_COMPARE(label->text(), QStringLiteral("Keine Fotos"));
    }

    // The area and its button lie whole in the left panel, below the choices.
    void liesBelowTheChoices()
    {
        const QRect area = form->mailSizeArea()->geometry();
        QVERIFY(area.top() > form->metadataChoice()->geometry().bottom());
        QVERIFY(form->leftPanel()->contentsRect().contains(area));
        QPushButton* open = form->mailSizeArea()->openButton();
        QCOMPARE(open->text(), QStringLiteral("Ordner öffnen"));
        QVERIFY(form->mailSizeArea()->rect().contains(open->geometry()));
        QVERIFY(open->width() >= open->sizeHint().width());
        // The longest text of a folder, three lines, fits beside the button.
        QLabel* label = form->mailSizeArea()->sizeLabel();
        label->setText(QStringLiteral("Komprimiert: 123,4 MB – braucht 7 E-Mails zu je 25 MB"));
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
    }

private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> dir;
    std::vector<std::string> opened;
};

}  // namespace
}  // namespace fotoschlank

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::MailSizeTest>(argc, argv);
}

#include "mail_size_test.moc"
