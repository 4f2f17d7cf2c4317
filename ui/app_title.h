// The application title: taken from the program file's name, never set by
// hand. It is the caption of the error box and of the plain message box.
#pragma once

#include <QString>

namespace fotoschlank {

// Without folder, cut before the first ".", every letter after the first in
// lower case: "/usr/bin/FOTO.EXE" gives "Foto".
QString applicationTitleFrom(const QString& programPath);

// The title in use (the application name, set at start-up from argv[0]).
QString applicationTitle();

}  // namespace fotoschlank
