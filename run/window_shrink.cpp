/*
 * Turns the window's field texts into numbers at the moment the engine asks for them. Both
 * VerkleinereDatei forms wrap the texts in a FieldSettings that lives for one shrinkFile call,
 * while fieldValuesNow() takes the readings together.
 */
#include "run/window_shrink.h"

#include "runtime/errors.h"
#include "runtime/str_to_int.h"

namespace fotoschlank {

std::int64_t FieldSettings::targetBytes() const
{
    return bytesOfKb(StrToInt(fields_.sizeTargetKb()));
}

std::optional<int> FieldSettings::limitBeforeDecoding()
{
    try {
        return StrToInt(fields_.pixelLimit());
    } catch (const EConvertError&) {
        return std::nullopt;  // reported at the reading after decoding, if still invalid then
    }
}

int FieldSettings::limitAfterDecoding()
{
    return StrToInt(fields_.pixelLimit());
}

MetadataMode FieldSettings::metadata() const
{
    // metadata may be unset, and calling an empty std::function would throw
    // std::bad_function_call.
    return fields_.metadata ? fields_.metadata() : MetadataMode::None;
}

ShrinkResult VerkleinereDatei(const std::string& Quelle, const OutputFolder& folder, const std::string& name,
                              const FieldTexts& fields)
{
    FieldSettings settings(fields);
    return shrinkFile(Quelle, folder, name, settings);
}

ShrinkResult VerkleinereDatei(const std::string& Quelle, const OutputFolder& folder, const std::string& name,
                              const FieldTexts& fields, PreparedShrink* prepared)
{
    FieldSettings settings(fields);
    return shrinkFile(Quelle, folder, name, settings, prepared);
}

std::optional<ShrinkValues> fieldValuesNow(const FieldTexts& fields)
{
    // EConvertError derives from Error, so an invalid text ends as nullopt here; exceptions
    // outside that family still reach the caller.
    try {
        FieldSettings settings(fields);
        return readEveryPoint(settings);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace fotoschlank
