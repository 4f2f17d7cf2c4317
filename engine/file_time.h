// When a file was last modified, to the nanosecond: what an output takes over
// from its source. The system's side: platform/file_time.h.
#pragma once

#include "platform/file_time.h"

namespace fotoschlank {

using FileTime = platform::FileTime;

}  // namespace fotoschlank
