// A push button whose caption is wrapped over several lines to fit its width,
// as the long info button needs; text() keeps the caption as it is.
#pragma once

#include <QPushButton>

namespace fotoschlank {

class WrappingButton : public QPushButton {
    Q_OBJECT

public:
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace fotoschlank
