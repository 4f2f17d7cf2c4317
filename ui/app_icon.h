// The program's icon, built into the program in every size it ships in, so
// that the windows and boxes show it also when it is not installed.
#pragma once

#include <QIcon>

namespace fotoschlank {

QIcon applicationIcon();

}  // namespace fotoschlank
