// The info window's text control: a plain-text editor that reports every
// mouse button pressed in its text area, after handling the press itself.
// Presses on the scroll bar and wheel turns do not reach the text area. As a
// right press hides the window, it opens no context menu; the keyboard's
// menu key still does.
#pragma once

#include <QTextEdit>

namespace fotoschlank {

class RichEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit RichEdit(QWidget* parent = nullptr);

signals:
    void mouseDown();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace fotoschlank
