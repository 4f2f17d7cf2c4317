#include "ui/shell/photo_count.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include "runtime/photo_names.h"
#include "ui/shell/jpeg_count.h"
#include "ui/shell/shell_list_view.h"

namespace fotoschlank {

namespace {

// Room left free on each side of the text, as the label's frame needs.
constexpr int kSpare = 3;

bool fits(const QLabel& label, const QFont& font, const QString& text)
{
    const QSize needed = QFontMetrics(font).size(0, text);
    return needed.width() + 2 * kSpare <= label.width() && needed.height() <= label.height();
}

// Half a point or one pixel smaller, down to a size still legible; false
// when it is there already.
bool shrink(QFont& font)
{
    if (font.pixelSize() > 0) {
        if (font.pixelSize() <= 8)
            return false;
        font.setPixelSize(font.pixelSize() - 1);
        return true;
    }
    if (font.pointSizeF() <= 6)
        return false;
    font.setPointSizeF(font.pointSizeF() - 0.5);
    return true;
}

}  // namespace

void countFurtherPhoto(FurtherPhotos& further, const std::string& name)
{
    if (isHeicName(name))
        ++further.heics;
    else if (isFurtherPhotoName(name))
        ++further.others;
}

FurtherPhotos countFurtherPhotoItems(const ShellListView& view)
{
    FurtherPhotos further;
    const int n = view.itemCount();
    for (int k = 0; k < n; ++k)
        countFurtherPhoto(further, view.nativeItemPath(k));
    return further;
}

QString furtherPhotosText(const FurtherPhotos& further)
{
    if (further.others == 0)
        return QString::number(further.heics) + QStringLiteral(" HEIC");
    return further.total() == 1 ? QStringLiteral("1 weiteres Foto")
                                : QString::number(further.total()) + QStringLiteral(" weitere Fotos");
}

QString photoCountCaption(int jpegs, const FurtherPhotos& further)
{
    if (further.total() == 0)
        return jpegCountCaption(jpegs);
    return jpegCountCaption(jpegs) + QStringLiteral(" (+ ") + furtherPhotosText(further) + QLatin1Char(')');
}

void showPhotoCount(QLabel& label, int jpegs, const FurtherPhotos& further, const QString& treeLine)
{
    // The font the label had before any smaller one.
    QFont font = label.parentWidget() ? label.parentWidget()->font() : label.font();
    label.setFont(font);
    const QString below = treeLine.isEmpty() ? QString() : QLatin1Char('\n') + treeLine;
    const QString line = photoCountCaption(jpegs, further) + below;
    if ((further.total() == 0 && treeLine.isEmpty()) || fits(label, font, line)) {
        label.setText(line);
        return;
    }
    QString broken = line;
    broken.replace(QStringLiteral(" (+"), QStringLiteral("\n(+"));
    // Without the tree's line the folder's caption breaks before it shrinks;
    // with it, whichever of the two fits first in a smaller font.
    QStringList tries = {broken};
    if (!treeLine.isEmpty() && further.total() > 0)
        tries.prepend(line);
    for (;;) {
        for (const QString& text : std::as_const(tries)) {
            if (fits(label, font, text)) {
                label.setFont(font);
                label.setText(text);
                return;
            }
        }
        if (!shrink(font))
            break;
    }
    label.setFont(font);
    label.setText(tries.back());
}

}  // namespace fotoschlank
