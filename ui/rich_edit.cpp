#include "ui/rich_edit.h"

namespace fotoschlank {

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent) {}

void RichEdit::mousePressEvent(QMouseEvent* event)
{
    QTextEdit::mousePressEvent(event);
    emit mouseDown();
}

}  // namespace fotoschlank
