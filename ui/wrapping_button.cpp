/*
 * Paints the button in two passes: the style draws it without a caption, then the wrapped text
 * goes on top within captionRect().
 */
#include "ui/wrapping_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace fotoschlank {

WrappingButton::WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QRect WrappingButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
    // Integer division: a margin of 5 takes 2 pixels off each side.
    return style()
        ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
        .adjusted(margin / 2, 0, -margin / 2, 0);
}

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Cleared in the option only; otherwise the style would draw the caption too, beneath the
    // wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.drawItemText(captionRect(), captionFlags, palette(), isEnabled(), text(), QPalette::ButtonText);
}

}  // namespace fotoschlank
