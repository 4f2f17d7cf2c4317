// The fonts of the two windows. The layout was drawn for "MS Sans Serif"
// 13 px and "Times New Roman" 16 px, which a Linux desktop lacks; its stand-in
// is wider, so captions ran into their neighbours. Liberation Sans has Arial's
// widths, which match the layout's captions at 13 px; Liberation Serif has
// Times New Roman's, and at 14 px each line of the help text stays one line
// at the window's width, as its author broke them. Each is asked for by name
// with its metric twin after it, and Qt's own fallback after that.
#pragma once

#include <QFont>

namespace fotoschlank {

// The main window and its controls.
QFont windowFont();

// The info window itself (no visible text uses it).
QFont infoWindowFont();

// The help text of the info window.
QFont infoTextFont();

}  // namespace fotoschlank
