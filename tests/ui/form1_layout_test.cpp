// The main window as it opens: every control at its place and size with its
// caption, colours and font, the panels' alignment on resize, the focus
// order, the stop picture, and the small handlers (count, info, Ende).
#include <algorithm>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "tests/support/gui_test_main.h"
#include "tests/ui/box_answerer.h"
#include "ui/metadata_choice.h"
#include "ui/rich_edit.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"
#include "ui/stop_picture.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/wrapping_button.h"

namespace fotoschlank {
namespace {

// Builds a new main window with an info window attached for every test function and data row, then
// drives it through accessors, synthetic keys and mouse clicks and compares what the widgets
// report. The expected values are literal pixels and colours, so a change to the design has to be
// made here as well. The two window pointers are the state that the tests share; init fills them
// and cleanup empties them, so no test sees what another did to the window. The controls test
// reaches its widgets by name through control(), and the keyboard tests judge focus through
// holdsFocus().
const QColor silver(192, 192, 192);
const QColor moneyGreen(192, 220, 192);

// Reads the palette role that Qt fills a widget with when autoFillBackground is on. The colour
// alone doesn't prove that it is painted, so the label checks ask for that flag too.
QColor background(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

class MainWindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test function and again before each data row. A failed QVERIFY
    // here makes QTest skip the test itself. The info window is attached before the form is shown,
    // but stays hidden itself.
    void init()
    {
        form = std::make_unique<TForm1>();
        info = std::make_unique<TForm2>();
        form->setInfoWindow(info.get());
        form->show();
        // Visibility, focus and final geometry depend on a window that is really on screen, so no
        // test starts before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup()
    {
        // The form holds a bare pointer to the info window, so it goes first. Left to the members'
        // own destruction, the order would be the reverse: info is declared last and would be
        // destroyed first.
        form.reset();
        info.reset();
    }

    void windowAsDesigned()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Fotoschlank Version 1.2"));
        // For a top-level window pos() includes the frame while size() below leaves it out. The
        // test needs a screen with room: the client area alone reaches about 952 + 680 = 1632
        // across and 175 + 542 = 717 down.
        QCOMPARE(form->pos(), QPoint(952, 175));
        // Grown below the info button by the run's choices and the e-mail line.
        QCOMPARE(form->size(), QSize(680, 542));
        // Arial's widths, as the layout's captions were measured in.
        QCOMPARE(QFontInfo(form->font()).family(), QStringLiteral("Liberation Sans"));
        // QFontInfo tells the font that was really matched, not the one asked for. A missing font
        // therefore fails here, and not as puzzling caption widths elsewhere.
        QCOMPARE(QFontInfo(form->font()).pixelSize(), 13);
        QCOMPARE(background(form.get()), QApplication::palette().color(QPalette::Button));
    }

    // Names and parents are keys of control(), so a new row needs an entry there too. Rectangles
    // are relative to the parent. The text column is compared for labels, buttons and line edits;
    // for other widgets it stays empty and is not looked at.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        // Label5 and Label3 size themselves to their text: only the place counts.
        QTest::newRow("Panel1") << "Panel1"
                                << "Form1" << QRect(233, 0, 447, 542) << "" << true;
        // One pixel in from Panel1 on both sides for its frame: 447 - 2 = 445 wide.
        QTest::newRow("Panel4") << "Panel4"
                                << "Panel1" << QRect(1, 1, 445, 40) << "" << true;
        QTest::newRow("ShellComboBox1") << "ShellComboBox1"
                                        << "Panel4" << QRect(8, 8, 425, 25) << "" << true;
        // Starts below Panel4 at 1 + 40 = 41 and leaves one pixel of frame at the bottom: 41 + 500
        // + 1 = 542.
        QTest::newRow("ShellListView2") << "ShellListView2"
                                        << "Panel1" << QRect(1, 41, 445, 500) << "" << true;
        QTest::newRow("ListBox1") << "ListBox1"
                                  << "Form1" << QRect(56, 271, 169, 74) << "" << false;
        // The two panels share the width without a gap: 233 + 447 = 680.
        QTest::newRow("Panel3") << "Panel3"
                                << "Form1" << QRect(0, 0, 233, 542) << "" << true;
        QTest::newRow("BuSchreibeJPGinListbox")
            << "BuSchreibeJPGinListbox"
            << "Panel3" << QRect(8, 8, 177, 40) << "Erstelle komprimierte JPGs" << true;
        QTest::newRow("SBuSTOP") << "SBuSTOP"
                                 << "Panel3" << QRect(187, 8, 41, 41) << "" << false;
        QTest::newRow("ProgressBar1") << "ProgressBar1"
                                      << "Panel3" << QRect(8, 56, 217, 40) << "" << true;
        QTest::newRow("Label4") << "Label4"
                                << "Panel3" << QRect(8, 104, 217, 40) << "Status" << true;
        QTest::newRow("Ende") << "Ende"
                              << "Panel3" << QRect(8, 152, 220, 41) << "Ende" << true;
        QTest::newRow("Label1") << "Label1"
                                << "Panel3" << QRect(8, 205, 220, 31) << "Anzahl der JPG-Dateien:" << true;
        // A width of -1 tells controls() to skip the fixed size.
        QTest::newRow("Label5") << "Label5"
                                << "Panel3" << QRect(40, 245, -1, -1) << "Pixel - Bildgröße " << true;
        QTest::newRow("EditBildGroesse") << "EditBildGroesse"
                                         << "Panel3" << QRect(144, 240, 60, 24) << "1024" << true;
        QTest::newRow("Label3") << "Label3"
                                << "Panel3" << QRect(40, 292, -1, -1) << "Zielgröße der Dateien (in kB)" << true;
        QTest::newRow("EditDateiGroesse") << "EditDateiGroesse"
                                          << "Panel3" << QRect(144, 312, 60, 24) << "200" << true;
        QTest::newRow("Button1") << "Button1"
                                 << "Panel3" << QRect(8, 344, 217, 81)
                                 << "Man kann keine Dateien auswählen. Alle JPG werden verkleinert. Weitere Infos  ..."
                                 << true;
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QWidget* w = control(name);
        QVERIFY(w != nullptr);
        // Checked before the geometry, since the same numbers under another parent would be
        // another place on screen.
        QCOMPARE(w->parentWidget(), control(parent));
        // QRect(40, 245, -1, -1) still gives 40, 245 as its top left, so the place is compared in
        // both branches. For the self-sizing labels the size must equal the size hint, which
        // follows from text and font.
        if (geometry.width() >= 0) {
            QCOMPARE(w->geometry(), geometry);
        } else {
            QCOMPARE(w->pos(), geometry.topLeft());
            QCOMPARE(w->size(), w->sizeHint());
        }
        // isVisible() is true when the widget and all its ancestors are shown, so this works only
        // because init has shown the form.
        QCOMPARE(w->isVisible(), shown);
        if (auto* label = qobject_cast<QLabel*>(w))
            QCOMPARE(label->text(), text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            QCOMPARE(button->text(), text);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            QCOMPARE(edit->text(), text);
    }

    void coloursFontsAndFrames()
    {
        QCOMPARE(background(form->statusLabel()), silver);
        // A QLabel doesn't paint its own background unless this is set; without it the silver of
        // the palette would never show.
        QVERIFY(form->statusLabel()->autoFillBackground());
        QCOMPARE(form->statusLabel()->alignment(), Qt::AlignCenter);
        QCOMPARE(background(form->jpegCountLabel()), moneyGreen);
        QVERIFY(form->jpegCountLabel()->autoFillBackground());
        QCOMPARE(form->jpegCountLabel()->alignment(), Qt::AlignCenter);
        // These two labels let the panel behind them show through.
        QVERIFY(!form->sizeTargetLabel()->autoFillBackground());
        QVERIFY(!form->pixelLimitLabel()->autoFillBackground());

        QCOMPARE(form->infoButton()->palette().color(QPalette::ButtonText), moneyGreen);
        QVERIFY(form->infoButton()->font().bold());
        QCOMPARE(QFontInfo(form->infoButton()->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(form->infoButton()->font()).pixelSize(), 13);
        QVERIFY(QFontInfo(form->infoButton()->font()).bold());
        QVERIFY(!form->startButton()->font().bold());

        for (QFrame* panel : {form->rightPanel(), form->leftPanel(), form->chooserPanel()}) {
            // frameStyle() returns shape and shadow combined in one int, hence the cast of the
            // expected flags.
            QCOMPARE(panel->frameStyle(), int(QFrame::Panel | QFrame::Raised));
            QCOMPARE(panel->lineWidth(), 1);
        }
        QCOMPARE(form->progressBar()->minimum(), 0);
        QCOMPARE(form->progressBar()->maximum(), 100);
        QCOMPARE(form->progressBar()->value(), 0);
        QCOMPARE(form->pixelLimitEdit()->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(form->sizeTargetEdit()->layoutDirection(), Qt::LeftToRight);
        // An auto-default or default button could take an Enter meant for another control;
        // enterPressesNoButton checks the effect. The cast gives the braced list a single element
        // type, without which the loop doesn't compile.
        for (QPushButton* b : {form->startButton(), form->endButton(), static_cast<QPushButton*>(form->infoButton())}) {
            QVERIFY(!b->autoDefault());
            QVERIFY(!b->isDefault());
        }
    }

    // Each caption inside its control, or before its neighbour, with a few
    // pixels to spare, measured in the font the control really has.
    void captionsFitTheirControls()
    {
        constexpr int spare = 3;
        const auto advance = [](const QWidget* w, const QString& text) {
            return QFontMetrics(w->font()).horizontalAdvance(text);
        };
        QLabel* pixel = form->pixelLimitLabel();
        QLabel* size = form->sizeTargetLabel();
        // The label is exactly as wide as its text, trailing blank included, so there is no inner
        // margin and right() below is the true end of the caption.
        QCOMPARE(pixel->width(), advance(pixel, pixel->text()));
        QVERIFY2(pixel->geometry().right() + spare < form->pixelLimitEdit()->x(),
                 qPrintable(QStringLiteral("Pixel label ends at %1").arg(pixel->geometry().right())));
        QVERIFY(pixel->geometry().bottom() < form->leftPanel()->height());
        QCOMPARE(size->width(), advance(size, size->text()));
        // Inside the frame the panel ends at 233 - 1 = 232. With the label starting at 40 and 3
        // pixels to spare, its right edge may be 228 at most, which allows a caption of 189
        // pixels.
        const int panelInside = form->leftPanel()->width() - form->leftPanel()->frameWidth();
        QVERIFY2(size->geometry().right() + spare < panelInside,
                 qPrintable(QStringLiteral("size label ends at %1").arg(size->geometry().right())));
        // The label starts at 292 and the edit at 312, so the line of text may be at most 20
        // pixels high.
        QVERIFY(size->geometry().bottom() < form->sizeTargetEdit()->y());
        QVERIFY(pixel->geometry().bottom() < size->y());

        // Buttons: what the style needs around the caption.
        for (QPushButton* button : {form->startButton(), form->endButton()}) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            // Measured with mnemonics shown, so that an ampersand marking a shortcut doesn't count
            // as a drawn character.
            const QSize text = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
            // The style adds its frame and margins to the bare text size. The result is what the
            // button would ask for if its size weren't fixed.
            const QSize needed = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
            QVERIFY2(
                needed.width() + spare <= button->width() && needed.height() <= button->height(),
                qPrintable(
                    QStringLiteral("%1 needs %2 x %3").arg(button->text()).arg(needed.width()).arg(needed.height())));
        }

        // The fixed labels with the longest texts they show.
        const std::pair<QLabel*, QString> fixed[] = {
            {form->statusLabel(), QStringLiteral("Bin am Arbeiten! (9999/9999)")},
            {form->jpegCountLabel(), QStringLiteral("Anzahl der JPG-Dateien = 99999")},
        };
        // Both labels centre their text, so the spare pixels are needed on both sides. In the
        // status label, 217 wide, the longest text may take 217 - 6 = 211 pixels.
        for (const auto& [label, text] : fixed) {
            const QSize needed = QFontMetrics(label->font()).size(0, text);
            QVERIFY2(needed.width() + 2 * spare <= label->width() && needed.height() <= label->height(),
                     qPrintable(text));
        }

        // The info button's bold caption, wrapped at words, inside its margins.
        WrappingButton* button = form->infoButton();
        const QRect room = button->captionRect();
        // Uses the button's own flags and caption rectangle, so the text wraps here as the flags
        // ask. More lines than fit make the result taller than the room, and contains() fails.
        const QRect used =
            QFontMetrics(button->font()).boundingRect(room, WrappingButton::captionFlags, button->text());
        QVERIFY2(room.contains(used), qPrintable(QStringLiteral("caption %1 x %2 in %3 x %4")
                                                     .arg(used.width())
                                                     .arg(used.height())
                                                     .arg(room.width())
                                                     .arg(room.height())));
        QVERIFY(used.width() + 2 * spare <= room.width());
    }

    void shrinksOnlyUntilTheLeftPanelIsWhole()
    {
        // Far below the minimum on purpose: Qt holds the window at its minimum size, which is what
        // the test wants to look at.
        form->resize(100, 100);
        // Lets pending resize and layout events run before geometry is read.
        QTest::qWait(20);
        QCOMPARE(form->size(), form->minimumSize());
        QVERIFY(form->width() < 680);
        QFrame* left = form->leftPanel();
        QCOMPARE(left->geometry(), QRect(0, 0, 233, form->height()));
        // Direct children only, because the geometry of deeper widgets is relative to their own
        // parent and can't be compared with the panel's rectangle.
        for (const QWidget* control : left->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(left->rect().contains(control->geometry()), qPrintable(control->objectName()));
        QCOMPARE(form->infoButton()->geometry(), QRect(8, 344, 217, 81));
        QVERIFY(form->infoButton()->geometry().bottom() < left->height() - left->frameWidth());

        // The folder view: its whole header row, each column's caption inside it.
        ShellListView* view = form->folderView();
        const QHeaderView* header = view->header();
        QVERIFY(header->isVisible());
        QVERIFY(header->height() >= header->sizeHint().height());
        // The viewport must begin beneath the header, else the first rows would lie under it.
        QVERIFY(view->viewport()->y() >= header->geometry().bottom());
        QVERIFY(header->count() >= 4);
        for (int section = 0; section < header->count(); ++section) {
            // A column wider than its caption counts up to the caption's end, a narrower one up to
            // its own end. At position 200 with a caption of 60, a column of 150 ends at 260 and
            // one of 40 at 240.
            const int captionEnd = header->sectionViewportPosition(section) +
                                   std::min(header->sectionSize(section), header->sectionSizeHint(section));
            QVERIFY2(
                captionEnd <= header->width(),
                qPrintable(
                    QStringLiteral("column %1 ends at %2 of %3").arg(section).arg(captionEnd).arg(header->width())));
        }
        QVERIFY(form->rightPanel()->geometry().right() < form->width());

        // The chooser whole at its place, its drop-down arrow inside the window.
        ShellComboBox* chooser = form->folderChooser();
        QCOMPARE(chooser->geometry(), QRect(8, 8, 425, 25));
        // The chooser keeps its width, so it sets a floor for the window. It ends at 8 + 425 =
        // 433; one pixel of frame makes the chooser panel at least 434 wide, Panel1 436 and the
        // form 233 + 436 = 669.
        QVERIFY2(form->chooserPanel()->contentsRect().contains(chooser->geometry()),
                 qPrintable(QStringLiteral("chooser panel %1 wide").arg(form->chooserPanel()->width())));
        QStyleOptionComboBox option;
        option.initFrom(chooser);
        // The rectangle comes in the chooser's coordinates, and is therefore mapped to the form
        // before the comparison below.
        const QRect arrow =
            chooser->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, chooser);
        QVERIFY(!arrow.isEmpty());
        QVERIFY(form->rect().contains(QRect(chooser->mapTo(form.get(), arrow.topLeft()), arrow.size())));

        // After the squeeze the window must still take a larger size exactly.
        form->resize(900, 600);
        QCOMPARE(form->size(), QSize(900, 600));
    }

    void panelsFollowTheWindowSize()
    {
        // The left panel keeps its width and the right one takes the rest: 1200 - 233 = 967, less
        // two frame pixels 965 for its contents. The view gets 800 - 41 - 1 = 758 in height.
        // Chooser and info button stay as they were.
        form->resize(1200, 800);
        QCOMPARE(form->leftPanel()->geometry(), QRect(0, 0, 233, 800));
        QCOMPARE(form->rightPanel()->geometry(), QRect(233, 0, 967, 800));
        QCOMPARE(form->chooserPanel()->geometry(), QRect(1, 1, 965, 40));
        QCOMPARE(form->folderView()->geometry(), QRect(1, 41, 965, 758));
        QCOMPARE(form->folderChooser()->geometry(), QRect(8, 8, 425, 25));
        QCOMPARE(form->infoButton()->geometry(), QRect(8, 344, 217, 81));
        form->showMaximized();
        QTest::qWait(50);
        // The maximised size depends on the screen, so the expected rectangle is derived from the
        // form's actual size.
        QCOMPARE(form->leftPanel()->width(), 233);
        QCOMPARE(form->rightPanel()->geometry(), QRect(233, 0, form->width() - 233, form->height()));
    }

    void focusStartsInTheChooserAndTabsInOrder()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The chooser stands at both ends, so the last Tab must also close the circle.
        const QList<QWidget*> order = {form->folderChooser(),  form->folderView(),    form->startButton(),
                                       form->infoButton(),     form->endButton(),     form->pixelLimitEdit(),
                                       form->sizeTargetEdit(), form->subfoldersBox(), form->metadataChoice(),
                                       form->folderChooser()};
        QVERIFY(holdsFocus(order[0]));
        for (qsizetype i = 1; i < order.size(); ++i) {
            // The key goes to whatever widget has the focus at that moment, which may be a child
            // of the control in the list.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(holdsFocus(order[i]), qPrintable(QStringLiteral("step %1").arg(i)));
        }
        // Widgets with NoFocus are reached neither by Tab nor by a click, so they can't break into
        // the order above.
        QCOMPARE(form->jpegList()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(form->stopButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(form->progressBar()->focusPolicy(), Qt::NoFocus);
    }

    void enterPressesNoButton()
    {
        bool ran = false;
        connect(form->startButton(), &QPushButton::clicked, [&] { ran = true; });
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->pixelLimitEdit()->setFocus();
        // The focus is in a line edit here. Return would press a default button if there were one,
        // and Escape would close a window that behaves like a dialog.
        QTest::keyClick(form->pixelLimitEdit(), Qt::Key_Return);
        QTest::keyClick(form->pixelLimitEdit(), Qt::Key_Escape);
        QVERIFY(!ran);
        QVERIFY(form->isVisible());
    }

    // Real key presses on the button that Tab reached, as without a mouse:
    // Enter and keypad Enter press it, as Space does.
    void enterPressesTheFocusedButton_data()
    {
        // Counts Tab presses from the chooser, where the focus starts: two reach the start button,
        // three the info button, four Ende. A change of the tab order must be followed here.
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("start button, Enter") << 2 << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("info button, keypad Enter") << 3 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Ende, Enter") << 4 << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Ende, keypad Enter") << 4 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The cast also checks the count of tabs: on a widget that is no push button it gives null
        // and the row stops here.
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(button != nullptr);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        // Has to exist before the key is sent. The checks after keyClick don't wait, so they count
        // on the run and its message being over when it returns.
        test::BoxAnswerer answerer;  // the start button's run ends with its message
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicks.count(), 1);
        if (button == form->startButton()) {
            QCOMPARE(answerer.seen().size(), size_t(1));
            QCOMPARE(answerer.seen()[0].text, QStringLiteral("Die Dateien wurden komprimiert."));
            // The start button does a real run on the folder in view; its output folder is removed
            // so that nothing is left for later tests.
            QVERIFY(QDir(form->folderView()->folderPath() + QStringLiteral("/Komprimiert")).removeRecursively());
        }
        // Both comparisons hold for all rows: the info window is open just when its button was
        // pressed, and the form is gone just when Ende was.
        QCOMPARE(info->isVisible(), button == form->infoButton());
        QCOMPARE(form->isVisible(), button != form->endButton());
    }

    // Before any key is pressed, the chooser that has the focus shows it: it
    // looks different once a mouse click has taken the focus away.
    void focusIsVisibleFromTheStart()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(holdsFocus(form->folderChooser()));
        // Grabbed with no key sent before, since some styles draw the focus mark only after
        // keyboard navigation.
        const QImage focused = form->folderChooser()->grab().toImage();
        QTest::mouseClick(form->pixelLimitEdit(), Qt::LeftButton);
        QVERIFY(holdsFocus(form->pixelLimitEdit()));
        QVERIFY(form->folderChooser()->grab().toImage() != focused);
    }

    void stopButtonShowsTheStopPicture()
    {
        QCOMPARE(form->stopButton()->iconSize(), QSize(41, 41));
        // Converted to a fixed format with an alpha channel, so that the pixel checks don't depend
        // on how the pixmap is stored.
        const QImage picture = stopPicture().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), QSize(41, 41));
        for (const QPoint corner : {QPoint(0, 0), QPoint(40, 0), QPoint(0, 40), QPoint(40, 40)})
            QCOMPARE(qAlpha(picture.pixel(corner)), 0);
        // The red of the sign, left and right of the word and above and below it.
        for (const QPoint red : {QPoint(3, 20), QPoint(37, 20), QPoint(20, 3), QPoint(20, 37)})
            QCOMPARE(QColor(picture.pixel(red)), QColor(247, 5, 5));
        // Counts near-white pixels in a band of 33 x 13 = 429. The red of the sign has a lightness
        // of (247 + 5) / 2 = 126, far below 230, so it is not counted.
        int white = 0;
        for (int y = 14; y <= 26; ++y)
            for (int x = 4; x <= 36; ++x)
                if (QColor(picture.pixel(x, y)).lightness() > 230)
                    ++white;
        QVERIFY2(white > 30, "no white letters across the middle");
        // A stretch of unbroken red above the band shows that the lettering doesn't reach up
        // there.
        for (int x = 13; x <= 27; ++x)
            QCOMPARE(QColor(picture.pixel(x, 6)), QColor(247, 5, 5));
    }

    void countHandlerFollowsChooserAndView()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Opening for writing creates an empty file, so the count can depend on names alone.
        for (const char* name : {"Foto.JPG", "foto.jpeg", "scan.jpg.bak", "bild.jpgx"})
            QVERIFY(QFile(dir.filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Urlaub.jpg")));
        // Showing a folder doesn't count by itself: the label keeps its opening caption until one
        // of the two signals is sent.
        form->folderView()->showFolder(dir.path());
        QCOMPARE(form->jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien:"));
        // Four entries have ".jpg" somewhere in the name, whatever the case: Foto.JPG,
        // scan.jpg.bak, bild.jpgx and the folder Urlaub.jpg. So neither the end of the name nor
        // being a file matters to this number.
        emit form->folderView()->dblClick();
        // foto.jpeg is no JPG-Datei of the count, but a further photo of a run.
        QCOMPARE(form->jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien = 4\n(+ 1 weiteres Foto)"));
        form->folderView()->showFolder(dir.filePath(QStringLiteral("Urlaub.jpg")));
        // The folder now in view is empty. The count must fall to 0, and the line about further
        // photos must disappear.
        emit form->folderChooser()->change();
        QCOMPARE(form->jpegCountLabel()->text(), QStringLiteral("Anzahl der JPG-Dateien = 0"));
    }

    void infoButtonShowsOneInfoWindow()
    {
        QVERIFY(!info->isVisible());
        QTest::mouseClick(form->infoButton(), Qt::LeftButton);
        QVERIFY(info->isVisible());
        // A second click must leave the window open; the button shows it and doesn't toggle it.
        QTest::mouseClick(form->infoButton(), Qt::LeftButton);
        QVERIFY(info->isVisible());
        QCOMPARE(QApplication::topLevelWidgets().count(info.get()), 1);
    }

    // Through the windows as the platform delivers it: the right press also
    // raises the context-menu event. A menu would block in its own loop, so a
    // timer notes and closes any that shows.
    void rightPressInTheInfoTextOpensNoMenu()
    {
        QTest::mouseClick(form->infoButton(), Qt::LeftButton);
        // windowHandle() below needs a native window, which exists once the info window has been
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(info.get()));
        QStringList menusSeen;
        QTimer menuCloser;
        menuCloser.setInterval(20);
        connect(&menuCloser, &QTimer::timeout, [&] {
            // The class name is noted before closing, so a failure tells which kind of popup
            // appeared.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menusSeen << QString::fromLatin1(popup->metaObject()->className());
                popup->close();
            }
        });
        menuCloser.start();

        // Events sent to a window take window coordinates, so the point is mapped out of the
        // text's viewport.
        const QPoint inText = info->textEdit()->viewport()->mapTo(info.get(), QPoint(40, 40));
        QTest::mousePress(info->windowHandle(), Qt::RightButton, {}, inText);
        QTest::mouseRelease(info->windowHandle(), Qt::RightButton, {}, inText);
        // Three timer intervals of 20 ms, time enough for a menu that opens late to be noted.
        QTest::qWait(60);
        // The right press itself closes the info window.
        QVERIFY(!info->isVisible());
        QCOMPARE(menusSeen, QStringList());
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // Also finds a visible menu that is no longer the active popup, which the check above
        // would miss.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!(qobject_cast<QMenu*>(w) && w->isVisible()), "a menu stayed on screen");

        // Sent through the main window, not straight to the button: a popup still holding the
        // mouse would keep this click from opening the info window again.
        const QPoint onButton = form->infoButton()->mapTo(form.get(), form->infoButton()->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, onButton);
        QVERIFY(info->isVisible());
    }

    void endeClosesTheWindow()
    {
        QTest::mouseClick(form->endButton(), Qt::LeftButton);
        // Closing must hide the window and not delete it, because the test still owns it and asks
        // it here.
        QVERIFY(!form->isVisible());
    }

private:
    // The map is built on each call, so it holds the widgets of the current form and no pointers
    // from an earlier test. An unknown name gives null, which controls() reports as a failure.
    QWidget* control(const QString& name)
    {
        const std::map<QString, QWidget*> controls = {
            {"Form1", form.get()},
            {"ListBox1", form->jpegList()},
            {"Panel1", form->rightPanel()},
            {"Panel3", form->leftPanel()},
            {"Panel4", form->chooserPanel()},
            {"ShellComboBox1", form->folderChooser()},
            {"ShellListView2", form->folderView()},
            {"Label3", form->sizeTargetLabel()},
            {"Label5", form->pixelLimitLabel()},
            {"Button1", form->infoButton()},
            {"Label1", form->jpegCountLabel()},
            {"Label4", form->statusLabel()},
            {"Ende", form->endButton()},
            {"BuSchreibeJPGinListbox", form->startButton()},
            {"ProgressBar1", form->progressBar()},
            {"SBuSTOP", form->stopButton()},
            {"EditBildGroesse", form->pixelLimitEdit()},
            {"EditDateiGroesse", form->sizeTargetEdit()},
        };
        const auto it = controls.find(name);
        return it == controls.end() ? nullptr : it->second;
    }

    // A compound widget may pass the focus to a child, such as an editor inside it, so a
    // descendant counts as well. With no focus widget at all, as when no window is active, the
    // answer is false.
    static bool holdsFocus(QWidget* w)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && (focus == w || w->isAncestorOf(focus));
    }

    // Owned here and rebuilt for each test; outside the span from init to cleanup both are null.
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> info;
};

}  // namespace
}  // namespace fotoschlank

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::MainWindowLayoutTest>(argc, argv);
}

#include "form1_layout_test.moc"
