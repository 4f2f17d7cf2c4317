// Shrinking one file: copy it when it is within the size target, otherwise
// decode it, scale it down to the pixel limit and re-encode it at falling
// quality until it fits. The source is only ever read; the output appears
// complete or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace fotoschlank {

// The two numbers of the window, as texts. Each is read afresh at its reading
// point (size target after the source was measured and again before the quality
// search, pixel limit after decoding), so an edit made during a run applies to
// the next file that reaches that point.
struct FieldTexts {
    std::function<std::string()> pixelLimit;    // EditBildGroesse, default "1024"
    std::function<std::string()> sizeTargetKb;  // EditDateiGroesse, default "200"
};

struct ShrinkResult {
    bool reencoded = false;   // false: the source was copied byte for byte
    int quality = 0;          // quality of the written encoding; 0 for a copy
    std::uint64_t bytes = 0;  // size of the output file
    int width = 0;            // size of the written picture; 0 x 0 for a copy
    int height = 0;
    bool copyFailed = false;  // the copy branch could not write Ziel
    std::string copyError;    // the reason, in German, when copyFailed
};

// Throws the exceptions of errors.h with their exact German messages. A failed
// copy does not throw: it is reported through copyFailed, and the caller decides.
ShrinkResult VerkleinereDatei(const std::string& Quelle, const std::string& Ziel, const FieldTexts& fields);

}  // namespace fotoschlank
