#include "ui/shell/photo_count.h"

#include <QFontMetrics>
#include <QLabel>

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

}  // namespace

int countHeicItems(const ShellListView& view)
{
    int count = 0;
    const int n = view.itemCount();
    for (int k = 0; k < n; ++k) {
        if (isHeicName(view.nativeItemPath(k)))
            ++count;
    }
    return count;
}

QString photoCountCaption(int jpegs, int heics)
{
    if (heics == 0)
        return jpegCountCaption(jpegs);
    return jpegCountCaption(jpegs) + QStringLiteral(" (+ ") + QString::number(heics) + QStringLiteral(" HEIC)");
}

void showPhotoCount(QLabel& label, int jpegs, int heics)
{
    // The font the label had before any smaller one.
    QFont font = label.parentWidget() ? label.parentWidget()->font() : label.font();
    label.setFont(font);
    const QString line = photoCountCaption(jpegs, heics);
    if (heics == 0 || fits(label, font, line)) {
        label.setText(line);
        return;
    }
    QString broken = line;
    broken.replace(QStringLiteral(" (+"), QStringLiteral("\n(+"));
    while (!fits(label, font, broken) && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label.setFont(font);
    label.setText(broken);
}

}  // namespace fotoschlank
