// The picture of the stop button: a red octagon with a white "STOP", drawn
// by the program so that no image file has to travel with it.
#pragma once

#include <QPixmap>

namespace fotoschlank {

inline constexpr int stopPictureSize = 41;

// 41 x 41, transparent outside the octagon.
QPixmap stopPicture();

}  // namespace fotoschlank
