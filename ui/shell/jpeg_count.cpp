/*
 * Counts by asking the view for each item's path, with no folder read of its own, so the number
 * follows the items the view holds.
 */
#include "ui/shell/jpeg_count.h"

#include "runtime/jpeg_rule.h"
#include "ui/shell/shell_list_view.h"

namespace fotoschlank {

int countJpegItems(const ShellListView& view)
{
    int count = 0;
    const int n = view.itemCount();
    for (int k = 0; k < n; ++k) {
        if (isJpegName(view.nativeItemPath(k)))
            ++count;
    }
    return count;
}

QString jpegCountCaption(int count)
{
    return QStringLiteral("Anzahl der JPG-Dateien = ") + QString::number(count);
}

}  // namespace fotoschlank
