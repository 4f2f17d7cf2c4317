// The run's choices below the info button: their place, captions and start
// values, and runs with each metadata choice picked by key presses, their
// outputs read back with exiftool.
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tests/support/fixture_copy.h"
#include "tests/support/gui_test_main.h"
#include "tests/ui/box_answerer.h"
#include "tests/ui/shown_window.h"
#include "ui/metadata_choice.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"
#include "ui/unit1.h"
#include "ui/wrapping_button.h"

namespace fotoschlank {
namespace {

// The macro has to be a string literal set by the build. Tests copy the photos from here into
// their own temporary folder and work on the copies.
const QString testdata = QStringLiteral(FOTOSCHLANK_TESTDATA);

// exiftool's reading of a file: "Group:Tag" -> value, numbers as numbers.
std::map<QString, QString> exiftoolTags(const QString& path)
{
    QProcess exiftool;
    // -G1 and -s give the "[Group] Tag : value" lines the loop below takes apart, and -a also
    // lists tags that occur more than once, so a second location would not stay hidden.
    exiftool.start(QStringLiteral("exiftool"), {"-a", "-G1", "-s", "-n", "-q", "-q", path});
    std::map<QString, QString> tags;
    // A missing program, a timeout and a failed reading all give an empty map. hasLocation() says
    // false for that, so a caller has to check that the map is not empty before it trusts the
    // absence of a tag.
    if (!exiftool.waitForFinished(60000) || exiftool.exitCode() != 0)
        return tags;
    for (const QString& line : QString::fromUtf8(exiftool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // "[IFD0]          Make                            : Apple"
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        // The first ": " ends the tag's name, so a value that contains another one stays whole.
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        // A line without ": " has colon -1, which is less than close, so it is skipped by the last
        // condition.
        if (!line.startsWith(QLatin1Char('[')) || close < 0 || colon < close)
            continue;
        // In the example above close is 5, so the group is the 4 characters from 1, "IFD0"; the
        // trimmed tag is "Make" and the value "Apple".
        const QString group = line.mid(1, close - 1);
        const QString tag = line.mid(close + 1, colon - close - 1).trimmed();
        // The same tag twice in one group keeps the later value.
        tags[group + QLatin1Char(':') + tag] = line.mid(colon + 2);
    }
    return tags;
}

// Looks at the group and at the tag's name, since a location can also stand outside the GPS group:
// "GPS:GPSLatitude" is found by its start, "XMP-exif:GPSLatitude" by the ":GPS" inside.
bool hasLocation(const std::map<QString, QString>& tags)
{
    for (const auto& [tag, value] : tags) {
        if (tag.startsWith(QStringLiteral("GPS")) || tag.contains(QStringLiteral(":GPS")))
            return true;
    }
    return false;
}

class RunChoicesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(test::showWindowWithFolder(form, dir)); }
    // The timer goes first because its handler uses the window, and the window goes before the
    // folder it shows.
    void cleanup()
    {
        watcher.reset();
        form.reset();
        dir.reset();
    }

    void metadataChoiceBelowTheInfoButton()
    {
        MetadataChoice* choice = form->metadataChoice();
        QLabel* label = form->metadataLabel();
        QCOMPARE(choice->parentWidget(), form->leftPanel());
        QCOMPARE(label->parentWidget(), form->leftPanel());
        QCOMPARE(label->text(), QStringLiteral("Metadaten:"));
        QCOMPARE(label->buddy(), choice);
        // isVisible() is true only if the parents are shown too, so this needs the window that
        // init() put on the screen.
        QVERIFY(label->isVisible() && choice->isVisible());
        QCOMPARE(choice->geometry(), QRect(80, 458, 145, 24));
        QVERIFY(choice->y() > form->infoButton()->geometry().bottom());
        QCOMPARE(choice->count(), 3);
        QCOMPARE(choice->itemText(0), QStringLiteral("keine"));
        QCOMPARE(choice->itemText(1), QStringLiteral("Datum und Kamera"));
        QCOMPARE(choice->itemText(2), QStringLiteral("alles außer Ort"));
        QCOMPARE(choice->currentIndex(), 0);
        QCOMPARE(choice->mode(), MetadataMode::None);
        // The mask lets any policy pass that includes Tab, such as StrongFocus, which also takes
        // clicks.
        QCOMPARE(choice->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    }

    void subfoldersBoxBelowTheInfoButton()
    {
        QCheckBox* box = form->subfoldersBox();
        QCOMPARE(box->parentWidget(), form->leftPanel());
        QCOMPARE(box->text(), QStringLiteral("Unterordner einbeziehen"));
        QVERIFY(box->isVisible());
        QVERIFY(!box->isChecked());
        QCOMPARE(box->geometry(), QRect(8, 433, 217, 21));
        QVERIFY(box->y() > form->infoButton()->geometry().bottom());
        // QRect's bottom() is the last row inside: 433 + 21 - 1 = 453, and the choice starts at
        // 458.
        QVERIFY(box->geometry().bottom() < form->metadataChoice()->y());
    }

    // The caption before the choice, each entry inside the choice beside its
    // arrow, the check box's caption beside its box, all inside the left
    // panel, with a few pixels to spare.
    void captionsFit()
    {
        constexpr int spare = 3;
        QCheckBox* box = form->subfoldersBox();
        QVERIFY2(
            box->sizeHint().width() + spare <= box->width() && box->sizeHint().height() <= box->height(),
            qPrintable(
                QStringLiteral("check box needs %1 x %2").arg(box->sizeHint().width()).arg(box->sizeHint().height())));
        QLabel* label = form->metadataLabel();
        MetadataChoice* choice = form->metadataChoice();
        // The label has exactly its text's width, so the room to spare is asked for in the gap
        // before the choice, on the next line.
        QCOMPARE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
        QVERIFY2(label->geometry().right() + spare < choice->x(),
                 qPrintable(QStringLiteral("label ends at %1").arg(label->geometry().right())));
        QVERIFY(label->y() >= choice->y() && label->geometry().bottom() <= choice->geometry().bottom());
        QStyleOptionComboBox option;
        // Gives the option the choice's size and state. The style computes the text field from the
        // option's rectangle, so without this the field would not match the widget.
        option.initFrom(choice);
        const QRect field =
            choice->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, choice);
        for (int i = 0; i < choice->count(); ++i) {
            const int text = QFontMetrics(choice->font()).horizontalAdvance(choice->itemText(i));
            QVERIFY2(text + spare <= field.width(), qPrintable(choice->itemText(i)));
        }
        // Only the right frame is taken off. In a panel 230 wide with a frame of 2, the limit is
        // 228 and the last free column 227; the choice ends at 80 + 145 - 1 = 224.
        const int panelInside = form->leftPanel()->width() - form->leftPanel()->frameWidth();
        QVERIFY(choice->geometry().right() < panelInside);
    }

    // Picked with the arrow keys as a user without a mouse would; each run
    // through the window's start button, its output read back by exiftool.
    void metadataOfEachChoice_data()
    {
        // "downs" is the number of key presses counted from "keine", "mode" the MetadataMode they
        // must lead to, carried as an int and cast back in the test.
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("mode");
        QTest::newRow("keine") << 0 << int(MetadataMode::None);
        QTest::newRow("Datum und Kamera") << 1 << int(MetadataMode::DateAndCamera);
        QTest::newRow("alles außer Ort") << 2 << int(MetadataMode::WithoutLocation);
    }
    void metadataOfEachChoice()
    {
#ifdef _WIN32
        QSKIP("exiftool, the judge of the outputs' metadata, runs on Linux only");
#endif
        QFETCH(int, downs);
        QFETCH(int, mode);
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/metadata/iphone-mm.jpg", dir->filePath("neu.jpg"));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/metadata/leica-ii.jpg", dir->filePath("kopie.jpg"));
        showFolder();
        form->sizeTargetEdit()->setText(QStringLiteral("60"));  // iphone: re-encoded, leica: copied
        pick(downs);
        QCOMPARE(int(form->metadataChoice()->mode()), mode);

        test::BoxAnswerer answerer;
        // The click returns only after the run is over and its closing message answered, so the
        // outputs can be read right away.
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), size_t(1));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Die Dateien wurden komprimiert."));

        const auto reencoded = exiftoolTags(output("neu.jpg"));
        const auto copied = exiftoolTags(output("kopie.jpg"));
        QVERIFY(!reencoded.empty() && !copied.empty());  // exiftool read them
        // The target of 60 counts in units of 1000 bytes.
        QVERIFY(QFileInfo(output("neu.jpg")).size() < 60000);
        // Pointers, so that the body can tell by address which of the two outputs it has.
        for (const auto* tags : {&reencoded, &copied}) {
            switch (MetadataMode(mode)) {
            case MetadataMode::None:
                // Today's outputs: a re-encoded file without any Exif, a copy
                // the source byte for byte (below).
                if (tags == &reencoded)
                    QVERIFY(!hasLocation(*tags) && !tags->count("ExifIFD:DateTimeOriginal") &&
                            !tags->count("IFD0:Make"));
                continue;
            case MetadataMode::DateAndCamera:
                QVERIFY(!hasLocation(*tags));
                QVERIFY(tags->count("ExifIFD:DateTimeOriginal"));
                QVERIFY(tags->count("IFD0:Model"));
                // The exposure time tells the two modes apart: gone here, kept by WithoutLocation.
                // Both outputs are checked, so the choice has to reach copied files too, not only
                // re-encoded ones.
                QVERIFY(!tags->count("ExifIFD:ExposureTime"));
                break;
            case MetadataMode::WithoutLocation:
                QVERIFY(!hasLocation(*tags));
                QVERIFY(tags->count("ExifIFD:DateTimeOriginal"));
                QVERIFY(tags->count("ExifIFD:ExposureTime"));
                QVERIFY(tags->count("ExifIFD:FNumber"));
                break;
            }
        }
        // The loop asked only whether tags exist; here their values must be those of the photo.
        // The map is const, so it is read with at(), as [] could insert.
        if (MetadataMode(mode) == MetadataMode::DateAndCamera) {
            QCOMPARE(reencoded.at("IFD0:Make"), QStringLiteral("Apple"));
            QCOMPARE(reencoded.at("ExifIFD:DateTimeOriginal"), QStringLiteral("2012:09:29 16:11:25"));
        }
        if (MetadataMode(mode) == MetadataMode::None) {
            QFile source(dir->filePath("kopie.jpg"));
            QFile copy(output("kopie.jpg"));
            QVERIFY(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), source.readAll());
        }
    }

    // Read at the file's own reading point: a change during a run applies
    // from the next file on.
    void changeDuringARunAppliesToTheNextFile()
    {
#ifdef _WIN32
        QSKIP("exiftool, the judge of the outputs' metadata, runs on Linux only");
#endif
        // Both files are the same photo, so a difference between the outputs can come only from
        // the choice made in between.
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/metadata/iphone-mm.jpg", dir->filePath("a.jpg"));
        FOTOSCHLANK_COPY_FIXTURE(testdata + "/metadata/iphone-mm.jpg", dir->filePath("b.jpg"));
        showFolder();
        form->sizeTargetEdit()->setText(QStringLiteral("40"));
        watcher = std::make_unique<QTimer>();
        // An interval of 0 fires whenever the event loop gets a turn, which the run has to give it
        // while the text for the second file is shown.
        watcher->setInterval(0);
        bool changed = false;
        connect(watcher.get(), &QTimer::timeout, [this, &changed] {
            if (!changed && form->statusLabel()->text() == QStringLiteral("Bin am Arbeiten! (2/2)")) {
                // Set before pick(), so that a tick arriving while the keys are pressed, or later
                // with the same text still shown, does nothing.
                changed = true;
                pick(1);
            }
        });
        watcher->start();
        test::BoxAnswerer answerer;
        QTest::mouseClick(form->startButton(), Qt::LeftButton);
        // Without this, a status text that never appeared would look like a choice that had no
        // effect.
        QVERIFY(changed);
        QVERIFY(!exiftoolTags(output("a.jpg")).count("ExifIFD:DateTimeOriginal"));
        // A tag that is missing gives an empty string through [], and so a failed comparison that
        // shows both values.
        QCOMPARE(exiftoolTags(output("b.jpg"))["ExifIFD:DateTimeOriginal"], QStringLiteral("2012:09:29 16:11:25"));
    }

    void newWindowStartsAtKeine()
    {
        pick(2);
        // The new window is built before the old one is destroyed, so it has to start at "keine"
        // even while another window stands at the third entry.
        form = std::make_unique<TForm1>();
        QCOMPARE(form->metadataChoice()->currentIndex(), 0);
    }

private:
    // Goes through the list view and checks that the folder chooser has followed. A failed check
    // leaves only this helper: the calling test goes on, but counts as failed.
    void showFolder()
    {
        form->folderView()->showFolder(dir->path());
        QCOMPARE(form->folderChooser()->path(), dir->path());
    }

    // From "keine", `downs` presses of the down arrow in the focused choice.
    void pick(int downs)
    {
        MetadataChoice* choice = form->metadataChoice();
        form->activateWindow();
        choice->setFocus(Qt::TabFocusReason);
        // Home makes the start known whatever was chosen before, so pick(2) goes 0, 1, 2. With
        // three entries `downs` may be 0 to 2; a larger number fails the check at the end.
        QTest::keyClick(choice, Qt::Key_Home);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(choice, Qt::Key_Down);
        QCOMPARE(choice->currentIndex(), downs);
    }

    // The run's name for an output: "neu.jpg" is found as "Komprimiert/klein_neu.jpg" below the
    // test's folder.
    QString output(const QString& name) const
    {
        return dir->filePath(QStringLiteral("Komprimiert/klein_") + name);
    }

    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> dir;
    // Set only by the test that changes the choice during a run; elsewhere it is null, and the
    // reset in cleanup() does nothing.
    std::unique_ptr<QTimer> watcher;
};

}  // namespace
}  // namespace fotoschlank

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::RunChoicesTest>(argc, argv);
}

#include "run_choices_test.moc"
