// A push button whose caption is wrapped over several lines to fit its width,
// as the long info button needs; text() keeps the caption as it is.
#pragma once

#include <QPushButton>

namespace fotoschlank {

class WrappingButton : public QPushButton {
    Q_OBJECT

public:
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

    // Where the wrapped caption is drawn, inside the button's frame and margins.
    QRect captionRect() const;

    static constexpr int captionFlags = Qt::AlignCenter | Qt::TextWordWrap;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace fotoschlank
