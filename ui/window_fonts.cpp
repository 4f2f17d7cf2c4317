/*
 * Builds each font from a family list, tried in order, and a size in pixels, which unlike points
 * does not grow with the screen's dpi and so keeps to the windows' fixed pixel geometry.
 */
#include "ui/window_fonts.h"

#include <QStringList>

namespace fotoschlank {

namespace {

QFont fontOf(const QStringList& families, int pixelSize)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

const QStringList sansFamilies = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
const QStringList serifFamilies = {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")};

}  // namespace

QFont windowFont()
{
    return fontOf(sansFamilies, 13);
}

QFont infoWindowFont()
{
    return fontOf(sansFamilies, 11);
}

QFont infoTextFont()
{
    return fontOf(serifFamilies, 14);
}

}  // namespace fotoschlank
