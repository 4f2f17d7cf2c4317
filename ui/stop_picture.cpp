/*
 * Paints the octagon and then the word over it into an image in memory, and turns that into a
 * pixmap, which needs the GUI application object to exist.
 */
#include "ui/stop_picture.h"

#include <cmath>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace fotoschlank {

QPixmap stopPicture()
{
    constexpr double n = stopPictureSize;
    // A regular octagon touching all four sides: its corners cut at n/(2+sqrt 2).
    const double cut = n / (2.0 + std::sqrt(2.0));
    // With n = 41 the cut is about 12, so each straight side is 41 - 24 = 17 long, as is each
    // slanted one (12 x sqrt 2).
    const QPolygonF octagon(
        {{cut, 0}, {n - cut, 0}, {n, cut}, {n, n - cut}, {n - cut, n}, {cut, n}, {0, n - cut}, {0, cut}});

    QImage image(stopPictureSize, stopPictureSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the polygon leaves the corners untouched.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(247, 5, 5));
    painter.drawPolygon(octagon);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    font.setStretch(QFont::SemiCondensed);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, n, n), Qt::AlignCenter, QStringLiteral("STOP"));
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace fotoschlank
