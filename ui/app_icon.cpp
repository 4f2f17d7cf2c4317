/*
 * Collects six square PNG resources, from 16 to 256 pixels, into one QIcon, each registered under
 * its own size.
 */
#include "ui/app_icon.h"

#include <QSize>
#include <QString>

namespace fotoschlank {

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/de.fotoschlank.Fotoschlank.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace fotoschlank
