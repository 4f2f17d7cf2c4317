#include "ui/unit2.h"

#include <QFont>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/info_text.h"
#include "ui/rich_edit.h"
#include "ui/window_fonts.h"
#include "ui/window_placement.h"

namespace fotoschlank {

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Informationen zum Programm"));
    setFont(infoWindowFont());

    RichEdit1 = new RichEdit(this);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setFont(infoTextFont());
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    // Half an inch at 96 dpi, the usual default tab stop of a rich edit.
    RichEdit1->setTabStopDistance(48);
    RichEdit1->setPlainText(infoTextLines().join(QLatin1Char('\n')));
    connect(RichEdit1, &RichEdit::mouseDown, this, &TForm2::RichEdit1MouseDown);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);

    // Escape hides it like a click in the text; the text control itself has
    // no use for the key.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Outer 659 x 465 at 807, 355 (client area 651 x 438) where the screen
    // has room for it, else moved and shrunk to lie on it, as the main window.
    placeOnScreen(*this, {807, 355}, {651, 438}, {659 - 651, 465 - 438});
    RichEdit1->setFocus();
}

void TForm2::RichEdit1MouseDown()
{
    close();
}

}  // namespace fotoschlank
