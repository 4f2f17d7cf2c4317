#include "engine/decode_budget.h"

#include <algorithm>

#include "platform/memory.h"
#include "runtime/errors.h"

namespace fotoschlank {

namespace {

constexpr std::int64_t kBlock = 8;
constexpr std::int64_t kBytesPerBlock = 64 * 2;  // 64 coefficients of 16 bits

std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    return (a + b - 1) / b;
}

std::int64_t roundUp(std::int64_t a, std::int64_t b)
{
    return ceilDiv(a, b) * b;
}

}  // namespace

DecodeCost decodeCost(const FrameShape& frame, std::optional<PictureSize> reduction, int bytesPerPixel, int stripRows)
{
    int maxH = 1, maxV = 1;
    for (const ComponentSampling& c : frame.components) {
        maxH = std::max(maxH, c.h);
        maxV = std::max(maxV, c.v);
    }

    DecodeCost cost;
    for (const ComponentSampling& c : frame.components) {
        // As libjpeg sizes each component: its share of the frame in whole
        // blocks, the buffer rounded up to whole MCUs.
        const std::int64_t widthInBlocks = ceilDiv(ceilDiv(frame.width * c.h, maxH), kBlock);
        const std::int64_t heightInBlocks = ceilDiv(ceilDiv(frame.height * c.v, maxV), kBlock);
        if (frame.wholeImageCoefficients)
            cost.coefficients += roundUp(widthInBlocks, c.h) * roundUp(heightInBlocks, c.v) * kBytesPerBlock;
        // The main buffer: a row group of v blocks with context above and
        // below (ten row groups' worth at most), plus the upsampler's rows.
        cost.workRows += widthInBlocks * kBlock * c.v * kBlock * 10 / 8 * 2;
        cost.workRows += roundUp(frame.width, maxH * kBlock) * maxV;
    }
    // Colour conversion, quantiser and CMYK rows, and libjpeg's fixed tables.
    cost.workRows += frame.width * frame.outputChannels * maxV * kBlock * 2;
    cost.workRows += std::int64_t{1} << 20;

    if (reduction) {
        const std::int64_t w = reduction->width, h = reduction->height;
        cost.picture += frame.width * stripRows * bytesPerPixel;
        cost.picture += w * h * 3;  // the reduced picture, always RGB
        // Two rows of column sums over the source's whole width, one grey row.
        cost.picture += 2 * frame.width * bytesPerPixel * 4 + frame.width;
        // Per axis: where each destination pixel starts, how many source
        // pixels it covers and their weights.
        cost.picture += (w + h) * (4 + 4 + 8) + (frame.width + w + frame.height + h) * 4;
    } else {
        cost.picture = frame.width * frame.height * bytesPerPixel;
    }
    return cost;
}

std::int64_t decodeMemoryBudget(std::int64_t physicalMemory, std::int64_t addressSpaceLimit)
{
    std::int64_t budget = kDefaultDecodeBudget;
    for (const std::int64_t bound : {physicalMemory, addressSpaceLimit}) {
        if (bound > 0)
            budget = std::min(budget, bound / 2);
    }
    return budget;
}

std::int64_t decodeMemoryBudget()
{
    return decodeMemoryBudget(platform::physicalMemoryBytes(), platform::addressSpaceLimitBytes());
}

void checkDecodeCost(const FrameShape& frame, const DecodeCost& cost, std::int64_t budget)
{
    if (frame.width * frame.height > kMaxFramePixels || cost.total() > budget)
        throw outOfResources();
}

DecodeBudget& DecodeBudget::shared()
{
    static DecodeBudget budget(decodeMemoryBudget());
    return budget;
}

DecodeBudget::Reservation DecodeBudget::reserve(std::int64_t bytes)
{
    if (bytes > total_)
        throw outOfResources();
    bytes = std::max<std::int64_t>(bytes, 0);
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    for (;;) {
        if (ticket == serving_ && reserved_ + bytes <= total_)
            break;
        if (ticket == serving_ && forLater_ > 0) {
            // What is kept for later must never make a decode wait: the
            // turn that would give it back may be waiting for this decode.
            lock.unlock();
            reclaimForLater();
            lock.lock();
            continue;
        }
        changed_.wait(lock);
    }
    reserved_ += bytes;
    ++serving_;
    lock.unlock();
    changed_.notify_all();  // the next in line may fit as well
    return Reservation(*this, bytes, false);
}

std::optional<DecodeBudget::Reservation> DecodeBudget::reserveForLater(std::int64_t bytes)
{
    bytes = std::max<std::int64_t>(bytes, 0);
    const std::lock_guard lock(mutex_);
    if (nextTicket_ != serving_ || reserved_ + bytes > total_)
        return std::nullopt;
    reserved_ += bytes;
    forLater_ += bytes;
    return Reservation(*this, bytes, true);
}

void DecodeBudget::reclaimForLater()
{
    const std::lock_guard lock(reclaimMutex_);
    for (const auto& reclaim : reclaimers_)
        reclaim();
}

DecodeBudget::Reclaimer::Reclaimer(DecodeBudget& budget, std::function<void()> reclaim) : budget_(budget)
{
    const std::lock_guard lock(budget_.reclaimMutex_);
    entry_ = budget_.reclaimers_.insert(budget_.reclaimers_.end(), std::move(reclaim));
}

DecodeBudget::Reclaimer::~Reclaimer()
{
    const std::lock_guard lock(budget_.reclaimMutex_);
    budget_.reclaimers_.erase(entry_);
}

void DecodeBudget::giveBack(std::int64_t bytes, bool forLater)
{
    {
        const std::lock_guard lock(mutex_);
        reserved_ -= bytes;
        if (forLater)
            forLater_ -= bytes;
    }
    changed_.notify_all();
}

DecodeBudget::Reservation::~Reservation()
{
    if (budget_)
        budget_->giveBack(bytes_, forLater_);
}

void DecodeBudget::Reservation::keep()
{
    if (!budget_ || !forLater_)
        return;
    const std::lock_guard lock(budget_->mutex_);
    budget_->forLater_ -= bytes_;
    forLater_ = false;
}

std::int64_t DecodeBudget::reserved() const
{
    const std::lock_guard lock(mutex_);
    return reserved_;
}

std::int64_t DecodeBudget::reservedForLater() const
{
    const std::lock_guard lock(mutex_);
    return forLater_;
}

int DecodeBudget::waiting() const
{
    const std::lock_guard lock(mutex_);
    return static_cast<int>(nextTicket_ - serving_);
}

}  // namespace fotoschlank
