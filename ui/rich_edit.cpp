#include "ui/rich_edit.h"

#include <QContextMenuEvent>

namespace fotoschlank {

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent) {}

void RichEdit::mousePressEvent(QMouseEvent* event)
{
    QTextEdit::mousePressEvent(event);
    emit mouseDown();
}

void RichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu would outlive the hidden window and swallow the next click.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->accept();
        return;
    }
    QTextEdit::contextMenuEvent(event);
}

}  // namespace fotoschlank
