// Which names a run takes and how source and output paths are formed, in
// one include: the batch run, the tool and the counts use these rules.
#pragma once

#include "runtime/file_names.h"
#include "runtime/photo_names.h"
