// The window's per-file shrink: the engine's one per-file shrink, with the two
// number fields read as texts at its reading points.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/shrink.h"

namespace fotoschlank {

class OutputFolder;

// The two numbers of the window, as texts. Each is read afresh at its reading
// point (size target after the source was measured and again before the
// quality search, pixel limit after decoding), so an edit made during a run
// applies to the next file that reaches that point.
struct FieldTexts {
    std::function<std::string()> pixelLimit;    // EditBildGroesse, default "1024"
    std::function<std::string()> sizeTargetKb;  // EditDateiGroesse, default "200"
    // The window's choice "Metadaten:", read where the engine asks for it
    // (once per file, when the size target is first read); none when unset.
    std::function<MetadataMode()> metadata = {};
};

// The engine's settings read from the fields: each reading converts the
// text with StrToInt (EConvertError for a text that is no integer); the size
// target counts in units of 1000 bytes. The pixel limit is also looked at
// once before decoding, to reduce the rows as they arrive; an invalid text
// there is only reported at the reading after decoding.
class FieldSettings final : public ShrinkSettings {
public:
    explicit FieldSettings(const FieldTexts& fields) : fields_(fields) {}

    std::int64_t targetAfterMeasuring() override { return targetBytes(); }
    std::optional<int> limitBeforeDecoding() override;
    int limitAfterDecoding() override;
    std::int64_t targetBeforeSearch() override { return targetBytes(); }
    MetadataMode metadata() const override;

private:
    std::int64_t targetBytes() const;

    const FieldTexts& fields_;
};

// Writes `name` in the output folder the run opened once. A limit below 1
// fails the file after decoding with EPixelLimitError. Every other failure
// is the engine's (ECopyError for a copy that could not be made) or the
// fields' EConvertError.
ShrinkResult VerkleinereDatei(const std::string& Quelle, const OutputFolder& folder, const std::string& name,
                              const FieldTexts& fields);

// The same at the file's turn in a run that shrank it ahead
// (engine/work_ahead.h); null when it did not.
ShrinkResult VerkleinereDatei(const std::string& Quelle, const OutputFolder& folder, const std::string& name,
                              const FieldTexts& fields, PreparedShrink* prepared);

// Every reading of the fields at once, for a file begun ahead now; nothing
// when one of them cannot be read (the file's turn then says why).
std::optional<ShrinkValues> fieldValuesNow(const FieldTexts& fields);

}  // namespace fotoschlank
