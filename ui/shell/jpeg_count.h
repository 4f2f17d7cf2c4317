// The JPEG count of the folder view, as the label under the status shows it.
#pragma once

#include <QString>

namespace fotoschlank {

class ShellListView;

// Items of the view whose file-name part passes the JPEG name rule; folders
// are judged by their names like files.
int countJpegItems(const ShellListView& view);

// "Anzahl der JPG-Dateien = " + count
QString jpegCountCaption(int count);

}  // namespace fotoschlank
