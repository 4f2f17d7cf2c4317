// The info window: its 27 lines word for word, its look, and that any mouse
// button pressed in the text hides it while the scroll bar and the wheel do
// not; edits survive hiding and showing.
#include <algorithm>

#include <QApplication>
#include <QFontInfo>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>

#include "tests/support/gui_test_main.h"
#include "ui/rich_edit.h"
#include "ui/unit2.h"

namespace fotoschlank {
namespace {

// The help text as the program must show it: tabs as \t, trailing blanks kept.
const char* const expectedLines[] = {
    "Informationen zum JPG - Dateiformat",
    "",
    "Das JPG - Bildformat ist ein für das Internet weit verbreitetes Bildformat, da es - bei guter Bildqualität - ",
    "relativ wenig Speicherplatz benötigt. Die JPG-Dateien sind komprimierte Bilddateien und deshalb relativ ",
    "klein - im Unterschied zum BMP-Format, bei denen jeder einzelne Farbpunkt (Pixel) mit ",
    "einem/mehreren ",
    "Bytes gespeichert werden muss. Hier können Dateien schnell einige MByte groß werden ...",
    "",
    "Die Kompressionsrate einer JPG - Datei kann man erhöhen um noch kleinere Dateien zu erreichen - ",
    "allerdings auf Kosten der Bildqualität. Dies fällt meist beim Internet nicht sehr ins Gewicht im Unterschied ",
    "zu einem Foto / Bildausdruck. Andererseits wären lange Ladezeiten für Bilder beim Surfen sehr lästig ...",
    "",
    "Was macht das aufgerufene Programm?",
    "",
    "Das Programm verkleinert - wenn nötig - JPG-Dateien auf eine vorgewählte Bild- und Dateigröße.",
    "",
    "Wie wird das Programm bedient?",
    "1.\tMan wählt einen Ordner, der JPG-Dateien enthält. Die Anzahl der JPG-Dateien wird angezeigt.",
    "2.\tMan klickt auf den Schalter 'Erstelle komprimierte JPGs'",
    "3.\tDas Programm erzeugt nun im gewählten Ordner den Unterordner 'Komprimiert' und speichert ",
    "dort alle JPG-Dateien - eventuell verkleinert - unter fast demselben Namen - mit vorangestelltem 'klein_' ",
    "ab. ",
    "Das kann ein bischen Zeit dauern ...",
    "4.\tFERTIG",
    "",
    " ",
    "FEHLER BITTE DORNEWAL MITTEILEN.",
};

// Each test works on its own info window, which init() creates but does not show. Tests that
// depend on layout, focus or the mouse show it first and wait until it is exposed, as sizes and
// line breaks are not settled before that. The window hides itself but is not destroyed by this,
// so a test can go on reading the text or show the window again.
class InfoWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<TForm2>(); }
    void cleanup() { form.reset(); }

    void textIsTheHelpText()
    {
        QStringList lines;
        for (const char* line : expectedLines)
            lines << QString::fromUtf8(line);
        // Checks the table itself, so that a line lost from it is reported as such and not as a
        // wrong text in the window.
        QCOMPARE(lines.size(), 27);
        // toPlainText() puts a line feed between paragraphs and none after the last, just as
        // join() does.
        QCOMPARE(form->textEdit()->toPlainText(), lines.join(QLatin1Char('\n')));
        // One paragraph per line of the text; soft line breaks inside a paragraph would give a
        // smaller number.
        QCOMPARE(form->textEdit()->document()->blockCount(), 27);
    }

    void windowAndTextControlAsDesigned()
    {
        QVERIFY(!form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Informationen zum Programm"));
        QCOMPARE(form->size(), QSize(651, 438));
        // Read before the window is shown, so this is the position set when it was built.
        QCOMPARE(form->pos(), QPoint(807, 355));
        RichEdit* edit = form->textEdit();
        // Times New Roman's widths.
        QCOMPARE(QFontInfo(edit->font()).family(), QStringLiteral("Liberation Serif"));
        // QFontInfo tells which font is really used, not which was asked for, so a substitute font
        // would be noticed.
        QCOMPARE(QFontInfo(edit->font()).pixelSize(), 14);
        // The text can be edited, but what is pasted comes in as plain text.
        QVERIFY(!edit->isReadOnly());
        QVERIFY(!edit->acceptRichText());
        QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(edit->lineWrapMode(), QTextEdit::WidgetWidth);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(edit->geometry(), form->rect());
        form->resize(300, 200);
        // Gives the event loop time to handle the resize before the geometry is read.
        QTest::qWait(20);
        QCOMPARE(edit->geometry(), form->rect());
    }

    // At the window's designed width each line of the text is one line on
    // screen, as its author broke them, and the longest nearly fills it.
    void linesWrapWhereTheTextBreaksThem()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTextDocument* document = form->textEdit()->document();
        // The document's width includes its margin on both sides, so twice the margin is taken off
        // to get the room for text.
        const qreal textWidth = document->textWidth() - 2 * document->documentMargin();
        qreal longest = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Holds for the empty lines too: an empty paragraph is laid out as one line.
            QCOMPARE(block.layout()->lineCount(), 1);
            longest = std::max(longest, block.layout()->lineAt(0).naturalTextWidth());
        }
        // The upper bound alone would also pass with a font that is too small. Asking for at least
        // 90 percent of the width catches that.
        QVERIFY2(longest <= textWidth && longest >= 0.9 * textWidth,
                 qPrintable(QStringLiteral("longest line %1 of %2").arg(longest).arg(textWidth)));

        // Narrower, the long lines wrap at words.
        form->resize(300, 438);
        QTest::qWait(20);
        // Blocks are numbered from 0, so 2 is the third line of the help text, the first long one.
        const QTextBlock third = document->findBlockByNumber(2);
        QVERIFY(third.layout()->lineCount() > 1);
        // Stops before the last line, which ends with the paragraph and not at a wrap.
        for (int line = 0; line + 1 < third.layout()->lineCount(); ++line) {
            const QTextLine l = third.layout()->lineAt(line);
            // The last character of a wrapped line must be a blank: a line that starts at 0 and is
            // 40 long ends at index 39.
            QCOMPARE(third.text().at(l.textStart() + l.textLength() - 1), QLatin1Char(' '));
        }
    }

    void anyButtonPressedInTheTextHides_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    // A press without a release, to show that the window hides on the press already. The release
    // is sent afterwards so that the button does not count as held in the next row.
    void anyButtonPressedInTheTextHides()
    {
        QFETCH(Qt::MouseButton, button);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Sent to the viewport, since that is the widget inside a text edit that receives the
        // mouse.
        QTest::mousePress(form->textEdit()->viewport(), button, {}, QPoint(40, 40));
        QVERIFY(!form->isVisible());
        QTest::mouseRelease(form->textEdit()->viewport(), button, {}, QPoint(40, 40));
    }

    void scrollBarAndWheelDoNotHide()
    {
        form->resize(400, 200);  // taller text than window: the scroll bar shows
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QScrollBar* bar = form->textEdit()->verticalScrollBar();
        QVERIFY(bar->isVisible());
        // Close to the lower end of the bar, where a click scrolls down from the starting value 0.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 5));
        QVERIFY(form->isVisible());
        QVERIFY(bar->value() > 0);

        QWidget* viewport = form->textEdit()->viewport();
        const QPointF at(40, 40);
        // An angle of -120 is one notch of an ordinary wheel, turned down.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent() delivers at once, so the check can follow without waiting.
        QApplication::sendEvent(viewport, &wheel);
        QVERIFY(form->isVisible());
    }

    void editsSurviveHidingAndShowing()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Keyboard focus needs an active window, and being shown does not guarantee that.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->textEdit()));
        // Moves the cursor behind the last character; otherwise the typed text would go in at the
        // start.
        QTest::keyClick(form->textEdit(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(form->textEdit(), QStringLiteral("Neu"));
        QTest::mouseClick(form->textEdit()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!form->isVisible());
        form->show();
        // The last line has no line feed after it, so the new text follows its full stop directly.
        QVERIFY(form->textEdit()->toPlainText().endsWith(QStringLiteral("MITTEILEN.Neu")));
    }

    void closeBoxOnlyHides()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // close() returns true when the window accepts it. The window must outlive this, as its
        // text is read two lines on and the pointer still owns it.
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        QCOMPARE(form->textEdit()->document()->blockCount(), 27);
    }

    // Escape hides it, with the focus in the text as after showing; the text
    // and the other keys stay as they were.
    void escapeHides()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        RichEdit* edit = form->textEdit();
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("x"));
        // Typing by itself does not hide the window, so the hiding below is due to Escape.
        QVERIFY(form->isVisible());
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        // The x is still the last character, so Escape neither undid the typing nor added
        // anything.
        QVERIFY(edit->toPlainText().endsWith(QStringLiteral("MITTEILEN.x")));
    }

private:
    std::unique_ptr<TForm2> form;
};

}  // namespace
}  // namespace fotoschlank

// The window is created by init() within runGuiTest(), when the application already exists and
// HOME points to a temporary folder.
int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::InfoWindowTest>(argc, argv);
}

#include "info_window_test.moc"
