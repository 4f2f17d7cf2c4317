// The help text of the info window: 27 lines, each its own paragraph.
#pragma once

#include <QStringList>

namespace fotoschlank {

QStringList infoTextLines();

}  // namespace fotoschlank
