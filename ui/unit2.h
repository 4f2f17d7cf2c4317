// The info window: a fixed help text, hidden again by any mouse button
// pressed in it. Edits stay until the program ends.
#pragma once

#include <QWidget>

namespace fotoschlank {

class RichEdit;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    // The text control, for the tests.
    RichEdit* textEdit() const { return RichEdit1; }

private slots:
    void RichEdit1MouseDown();

private:
    RichEdit* RichEdit1 = nullptr;
};

}  // namespace fotoschlank
