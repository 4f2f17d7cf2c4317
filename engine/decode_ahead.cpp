#include "engine/decode_ahead.h"

#include <system_error>
#include <utility>

#include "runtime/photo_names.h"

namespace fotoschlank {

namespace {

using Work = DecodeAhead::Work;

// Runs on the second thread: only reads the source and decodes it.
Work workAhead(const std::string& source, std::int64_t copyTarget, std::optional<int> earlyLimit,
               const std::atomic<bool>& cancelled)
{
    SourceFile file(source, SourceFile::Purpose::Decode);
    Work work;
    work.status = file.status();
    // One within the target is copied, most likely: nothing to decode. A
    // HEIC never is.
    const bool heic = isHeicName(source);
    if ((static_cast<std::int64_t>(file.size()) <= copyTarget && !heic) || cancelled)
        return work;
    work.read = readSource(file);
    if (cancelled)
        return work;
    work.earlyLimit = earlyLimit;
    work.decoded = heic ? decodeHeicSource(work.read.bytes) : decodeSource(work.read.bytes, earlyLimit);
    return work;
}

}  // namespace

void DecodeAhead::dropAhead() noexcept
{
    if (cancelled_)
        *cancelled_ = true;
    // Waits for the thread; whatever it made or threw goes with it.
    ahead_ = {};
    cancelled_.reset();
    aheadSource_.clear();
}

void DecodeAhead::discard() noexcept
{
    dropAhead();
    taken_.reset();
    next_.reset();
    lastEarlyLimit_.reset();
}

SourceBytes DecodeAhead::read(const std::string& source)
{
    taken_.reset();
    if (!ahead_.valid() || aheadSource_ != source) {
        dropAhead();
        return readSource(source);
    }
    std::optional<Work> work;
    try {
        work = ahead_.get();
    } catch (...) {
        // Forgotten: the reading below meets the failure again, or not.
    }
    dropAhead();
    // Opened now, as without the work ahead: its failures are this turn's.
    SourceFile file(source, SourceFile::Purpose::Decode);
    if (!work || !work->decoded || !file.status().sameFileAndContentAs(work->status))
        return readSource(file);
    SourceBytes result;
    result.permissions = file.permissions();
    result.modified = file.modified();
    result.bytes = std::move(work->read.bytes);
    taken_ = std::move(work);
    return result;
}

DecodedJpeg DecodeAhead::decode(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit)
{
    lastEarlyLimit_ = earlyLimit;
    std::optional<Work> work = std::exchange(taken_, std::nullopt);
    if (work && work->earlyLimit == earlyLimit) {
        ++decodesTaken_;
        return std::move(*work->decoded);
    }
    work.reset();  // its picture goes before one is decoded anew
    return decodeSource(bytes, earlyLimit);
}

DecodedJpeg DecodeAhead::decodeHeic(const std::vector<std::uint8_t>& bytes, std::optional<int> earlyLimit)
{
    // The picture is the same for every limit: only the next file's
    // decode ahead needs it.
    lastEarlyLimit_ = earlyLimit;
    std::optional<Work> work = std::exchange(taken_, std::nullopt);
    if (work) {
        ++decodesTaken_;
        return std::move(*work->decoded);
    }
    return decodeHeicSource(bytes);
}

void DecodeAhead::sourceDone(std::int64_t copyTarget)
{
    taken_.reset();
    // A copied file whose work ahead was done for a lower target.
    dropAhead();
    const std::optional<std::string> next = std::exchange(next_, std::nullopt);
    if (!next || !lastEarlyLimit_)
        return;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    try {
        ahead_ = std::async(std::launch::async, [source = *next, copyTarget, earlyLimit = *lastEarlyLimit_, cancelled] {
            return workAhead(source, copyTarget, earlyLimit, *cancelled);
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the next file is read at its turn
    }
    cancelled_ = std::move(cancelled);
    aheadSource_ = *next;
}

}  // namespace fotoschlank
