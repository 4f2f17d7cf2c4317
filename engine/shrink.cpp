#include "engine/shrink.h"

#include <optional>
#include <utility>

#include "engine/atomic_file.h"
#include "engine/prepared_shrink.h"
#include "engine/shrink_pipeline.h"
#include "engine/source_file.h"

namespace fotoschlank {

namespace {

// Each reading point of the rest of a file read once, at the first look,
// however often it is looked at afterwards: the turn of a file prepared
// ahead may look at them before it knows whether it must shrink anew.
class ReadOnce final : public ShrinkSettings {
public:
    explicit ReadOnce(ShrinkSettings& settings) : settings_(settings) {}

    std::int64_t targetAfterMeasuring() override { return settings_.targetAfterMeasuring(); }
    std::optional<int> limitBeforeDecoding() override
    {
        if (!earlyRead_)
            early_ = settings_.limitBeforeDecoding();
        earlyRead_ = true;
        return early_;
    }
    int limitAfterDecoding() override
    {
        if (!limit_)
            limit_ = settings_.limitAfterDecoding();
        return *limit_;
    }
    std::int64_t targetBeforeSearch() override
    {
        if (!target_)
            target_ = settings_.targetBeforeSearch();
        return *target_;
    }
    MetadataMode metadata() const override { return settings_.metadata(); }

private:
    ShrinkSettings& settings_;
    bool earlyRead_ = false;
    std::optional<int> early_;
    std::optional<int> limit_;
    std::optional<std::int64_t> target_;
};

// Encodes the open source at the file's turn, each number read where it is
// needed, and writes it.
ShrinkResult reencode(SourceFile& file, PhotoFormat named, MetadataMode metadata, ShrinkSettings& settings,
                      const OutputFolder& folder, const std::string& name)
{
    const EncodedPhoto encoded = *encodePhoto(file, named, metadata, settings);
    // An output that keeps when the photo was taken keeps its file's time too.
    std::optional<FileTime> modified;
    if (metadata != MetadataMode::None)
        modified = encoded.modified;
    writeFileAtomically(folder, name, encoded.bytes.data(), encoded.bytes.size(), encoded.permissions, modified);
    return encoded.result;
}

// The encoding made ahead, written as the turn would have written its own.
ShrinkResult writePrepared(PreparedShrink& prepared, const SourceFile& file, MetadataMode metadata,
                           const OutputFolder& folder, const std::string& name)
{
    std::optional<FileTime> modified;
    if (metadata != MetadataMode::None)
        modified = file.modified();
    writeFileAtomically(folder, name, prepared.encoded.data(), prepared.encoded.size(), file.permissions(), modified);
    prepared.used = true;
    return prepared.result;
}

}  // namespace

ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        ShrinkSettings& settings)
{
    return shrinkFile(source, folder, name, settings, nullptr);
}

ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        ShrinkSettings& settings, PreparedShrink* prepared)
{
    // Measured before the target is read, as two statements: the operands of
    // a comparison come in no fixed order.
    const MeasuredSource measured = measureSourceWithHead(source);
    const std::int64_t copyTarget = settings.targetAfterMeasuring();
    const MetadataMode metadata = settings.metadata();
    const PhotoFormat named = formatNamed(source);
    if (!mustReencode(measured, copyTarget, named)) {
        if (metadata == MetadataMode::None)
            return copiedResult(copySource(source, folder, name));
        return copiedResult(copyWithMetadata(source, folder, name, metadata, copyTarget));
    }

    // Opened now, as without work ahead: its failures are this turn's.
    SourceFile file(source, SourceFile::Purpose::Decode);
    ReadOnce points(settings);
    if (prepared != nullptr) {
        // The work ahead decoded this very file with these numbers, so the
        // readings taken here before their stage would fail no differently
        // after it. Each is read only as far as the values still agree.
        const ShrinkValues& used = prepared->values;
        bool same = file.status().sameFileAndContentAs(prepared->source) && used.copyTarget == copyTarget &&
                    used.metadata == metadata;
        same = same && used.earlyLimit == points.limitBeforeDecoding();
        same = same && used.limit == points.limitAfterDecoding();
        same = same && used.target == points.targetBeforeSearch();
        if (same)
            return writePrepared(*prepared, file, metadata, folder, name);
    }
    return reencode(file, named, metadata, points, folder, name);
}

ShrinkResult shrinkFile(const std::string& source, const OutputFolder& folder, const std::string& name,
                        const Settings& settings)
{
    FixedSettings fixed(settings);
    return shrinkFile(source, folder, name, fixed);
}

}  // namespace fotoschlank
