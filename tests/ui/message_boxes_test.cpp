// The application title rule, the error box text rule, and the three modal
// boxes: their captions, icons, buttons, default and Esc buttons, their place
// in the middle of the screen, and their silence after a close request.
#include "ui/message_boxes.h"

#include <new>
#include <stdexcept>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QTest>

#include "runtime/errors.h"
#include "tests/support/gui_test_main.h"
#include "tests/ui/box_answerer.h"
#include "ui/app_title.h"
#include "ui/error_box.h"

namespace fotoschlank {
namespace {

using test::BoxAnswerer;

// A modal box holds up the call that opens it, so each box test creates its BoxAnswerer first,
// with the answers in the order they will be needed. The call then returns, and seen() tells what
// was on the screen.
class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    // Most box tests compare the caption with this name, so a test that sets another one has to
    // put it back.
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Foto")); }
    // The close request outlives the test that set it. Left on, it would silence the boxes of the
    // tests that follow, and their counts of seen boxes would fail.
    void cleanup() { setCloseRequested(false); }

    // The rule the rows pin down: drop the folders, cut at the first dot, then write the first
    // letter large and the rest small. "BILDER.EXE" becomes "BILDER" and then "Bilder".
    void title_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("title");
        // The cut is at the first dot, not the last: otherwise "Abc.Def" would be left.
        QTest::newRow("two dots") << "Abc.Def.exe"
                                  << "Abc";
        QTest::newRow("capitals") << "BILDER.EXE"
                                  << "Bilder";
        QTest::newRow("foto") << "FOTO.EXE"
                              << "Foto";
        QTest::newRow("with folder") << "/usr/local/bin/Fotoschlank"
                                     << "Fotoschlank";
        QTest::newRow("build folder") << "build/release/ui/Fotoschlank"
                                      << "Fotoschlank";
        QTest::newRow("umlaut") << "/opt/ÜBERSICHT.bin"
                                << "Übersicht";
        // The folders have to go before the dot is looked for. In the other order "/a.b/PROG"
        // would be cut to "/a".
        QTest::newRow("dot in folder only") << "/a.b/PROG"
                                            << "Prog";
    }
    void title()
    {
        QFETCH(QString, program);
        QFETCH(QString, title);
        QCOMPARE(applicationTitleFrom(program), title);
    }

    // A full stop is added only after a letter or a digit; a text that ends in another character
    // stays as it is.
    void errorText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Verzeichnis kann nicht erstellt werden"
                                << "Verzeichnis kann nicht erstellt werden.";
        QTest::newRow("digit") << "JPEG-Fehler #53"
                               << "JPEG-Fehler #53.";
        QTest::newRow("closing bracket") << "Listenindex überschreitet das Maximum (7)"
                                         << "Listenindex überschreitet das Maximum (7)";
        QTest::newRow("full stop") << "Systemressourcen erschöpft."
                                   << "Systemressourcen erschöpft.";
        QTest::newRow("exclamation") << "Achtung!"
                                     << "Achtung!";
        // The last letter lies outside ASCII, so a test for a to z alone would leave out the full
        // stop.
        QTest::newRow("umlaut") << "Datei zu groß"
                                << "Datei zu groß.";
        // With no last character to look at, nothing is added, not even a lone full stop.
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(message), shown);
    }

    void showMessageIsAPlainBox()
    {
        BoxAnswerer answerer({QStringLiteral("OK")});
        ShowMessage(QStringLiteral("Die Dateien wurden komprimiert."));
        // A failed QCOMPARE leaves the test function, so the count has to come before seen()[0],
        // which would read past the end of an empty list.
        QCOMPARE(answerer.seen().size(), size_t(1));
        const auto& box = answerer.seen()[0];
        QCOMPARE(box.title, QStringLiteral("Foto"));
        QCOMPARE(box.text, QStringLiteral("Die Dateien wurden komprimiert."));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(box.centred);
        QVERIFY(box.applicationModal);
    }

    // Four ways out of the question, and only "&Ja" may give true. The bracketed answers stand for
    // the Esc key and the window's close box, not for a button's caption.
    void question_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Ja") << "&Ja" << true;
        QTest::newRow("Nein") << "&Nein" << false;
        QTest::newRow("Esc") << "<Esc>" << false;
        QTest::newRow("close box") << "<Close>" << false;
    }
    void question()
    {
        QFETCH(QString, answer);
        QFETCH(bool, yes);
        BoxAnswerer answerer({answer});
        QCOMPARE(askWarning(QStringLiteral("Soll das Verzeichnis /x/Komprimiert samt Dateien gelöscht werden?")), yes);
        QCOMPARE(answerer.seen().size(), size_t(1));
        const auto& box = answerer.seen()[0];
        QCOMPARE(box.title, QStringLiteral("Warnung"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
        // Enter therefore agrees to the question while Esc declines it.
        QCOMPARE(box.defaultButton, QStringLiteral("&Ja"));
        QCOMPARE(box.escapeButton, QStringLiteral("&Nein"));
        QVERIFY(box.centred);
    }

    void guardShowsTheErrorBoxAndGoesOn()
    {
        BoxAnswerer answerer({QStringLiteral("OK")});
        bool after = false;
        // The exception has to end inside guarded(): if it got out, the next line would not run.
        // The box shows the message with the full stop added by the error text rule, and the code
        // 5 does not appear.
        guarded([] { throw EInOutError(5, "Dateizugriff verweigert"); });
        after = true;
        QVERIFY(after);
        QCOMPARE(answerer.seen().size(), size_t(1));
        const auto& box = answerer.seen()[0];
        QCOMPARE(box.title, QStringLiteral("Foto"));
        QCOMPARE(box.text, QStringLiteral("Dateizugriff verweigert."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(box.centred);
    }

    // As the command-line tool says it: no English text of the standard library.
    void guardShowsTheToolsMessage()
    {
        BoxAnswerer answerer({QStringLiteral("OK"), QStringLiteral("OK")});
        guarded([] { throw std::bad_alloc(); });
        // The text inside the exception must not reach the user; a fixed German sentence takes its
        // place.
        guarded([] { throw std::logic_error("vector::_M_range_check"); });
        QCOMPARE(answerer.seen().size(), size_t(2));
        QCOMPARE(answerer.seen()[0].text, QStringLiteral("Systemressourcen erschöpft."));
        QCOMPARE(answerer.seen()[1].text, QStringLiteral("Interner Fehler."));
    }

    // Title bars write the title bold and larger than the text, between a
    // close button and an icon or more buttons: a box with a short text must
    // still leave that room ("JPEG-Fehler #53." showed "Foto...lank").
    void boxIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("error box") << "error";
        QTest::newRow("plain box") << "plain";
        QTest::newRow("question") << "question";
    }
    void boxIsWideEnoughForItsTitle()
    {
        QFETCH(QString, kind);
        // A longer name than "Foto" makes the title the widest part of the error box and the plain
        // box, whose texts are kept short on purpose. The question has its own caption, "Warnung".
        QApplication::setApplicationName(QStringLiteral("Fotoschlank"));
        BoxAnswerer answerer({kind == "question" ? QStringLiteral("&Nein") : QStringLiteral("OK")});
        if (kind == "error")
            showErrorBox(QStringLiteral("JPEG-Fehler #53"));
        else if (kind == "plain")
            ShowMessage(QStringLiteral("Ok"));
        else
            QVERIFY(!askWarning(QStringLiteral("Ja?")));
        // Put back before the checks below, because a failing check returns at once and would
        // leave the long name to later tests.
        QApplication::setApplicationName(QStringLiteral("Foto"));
        QCOMPARE(answerer.seen().size(), size_t(1));
        const test::SeenBox& box = answerer.seen()[0];
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        // An estimate of the title bar's font: 10 points become 12, in bold.
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
        constexpr int titleBarButtons = 2 * 40;
        // A title 90 pixels wide thus asks for a box of at least 90 + 80 = 170 pixels.
        const int needed = QFontMetrics(titleFont).horizontalAdvance(box.title) + titleBarButtons;
        QVERIFY2(box.width >= needed,
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(box.title).arg(box.width).arg(needed)));
    }

    void afterACloseRequestNoBoxIsShown()
    {
        // The waiting answer is "&Ja", so a question that did appear would be answered with yes
        // and fail the check for false below.
        BoxAnswerer answerer({QStringLiteral("&Ja")});
        setCloseRequested(true);
        ShowMessage(QStringLiteral("Die Dateien wurden komprimiert."));
        // Without a box the answer counts as no, so nothing is deleted while the window is
        // closing.
        QVERIFY(!askWarning(QStringLiteral("Soll ...?")));
        showErrorBox(QStringLiteral("Datei nicht gefunden"));
        // Lets the event loop run for a moment, so that a box opened late would be seen as well.
        QTest::qWait(50);
        QVERIFY(answerer.seen().empty());
    }
};

}  // namespace
}  // namespace fotoschlank

// The test class is declared in a .cpp file, so the moc output has to be included at the end;
// without it the class's meta-object would be missing at link time.
int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::MessageBoxesTest>(argc, argv);
}

#include "message_boxes_test.moc"
