// Shrinking one file: copy it when it is within the size target, otherwise
// decode it, scale it down to the pixel limit and re-encode it at falling
// quality until it fits. The source is only ever read; the output appears
// complete or not at all.
#pragma once

#include <string>

#include "engine/shrink_result.h"
#include "engine/shrink_settings.h"

namespace fotoschlank {

class OutputFolder;
struct PreparedShrink;

// Writes the output file `name` in an output folder that was opened once for
// a whole run (engine/atomic_file.h), so that the folder cannot be swapped
// while the run writes into it. Throws the exceptions of runtime/errors.h
// with their German messages, among them whatever the settings throw at
// their readings: ECopyError for a copy that could not be made,
// EPixelLimitError for a pixel limit below 1 (only when the file is
// re-encoded, after decoding it).
ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        ShrinkSettings& settings);

// The same at the file's turn in a run that shrank it ahead into memory
// (engine/work_ahead.h): every reading point is still taken, in its order,
// and `prepared` is written only when the source is unchanged since it was
// read and every value read now equals the one the work used; otherwise
// the file is shrunk anew, and fails, if it does, at its turn. Null: none.
ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        ShrinkSettings& settings, PreparedShrink* prepared);

// The same with fixed numbers.
ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        const Settings& settings);

}  // namespace fotoschlank
