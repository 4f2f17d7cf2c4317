// What one file's decode may cost, judged from its frame header before
// anything large is allocated: a decompression bomb (a small file whose
// header promises a giant frame, or thousands of empty scans) is refused
// with "Systemressourcen erschöpft." instead of taking gigabytes and minutes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/picture_size.h"

namespace fotoschlank {

// Frames above this many pixels are refused outright (a 500-megapixel
// photo is far beyond any camera's).
inline constexpr std::int64_t kMaxFramePixels = 500'000'000;

// Scans beyond this number are refused; libjpeg-turbo's own tools use the
// same limit. A progressive photo has about ten.
inline constexpr int kMaxScans = 500;

// Every scan walks all blocks of its components, even an empty one, so a
// large frame with a few hundred scans still takes minutes. The scans of a
// file together may walk the blocks of the whole frame this many times (a
// progressive photo walks them five to ten times), and never fewer than
// kMinScanBlocks blocks, so that small files keep their 500 scans.
inline constexpr std::int64_t kMaxScanPasses = 50;
inline constexpr std::int64_t kMinScanBlocks = std::int64_t{64} << 20;

// The default memory budget of one file's decode.
inline constexpr std::int64_t kDefaultDecodeBudget = std::int64_t{1} << 30;

struct ComponentSampling {
    int h = 1;  // horizontal and vertical sampling factors, 1..4
    int v = 1;
};

// The parts of a frame header that decide the decoder's memory.
struct FrameShape {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<ComponentSampling> components;
    // Progressive, or the components in separate scans: libjpeg then keeps
    // every coefficient of the image until the last scan is in.
    bool wholeImageCoefficients = false;
    int outputChannels = 3;  // samples per pixel libjpeg hands out: 1, 3 or 4 (CMYK)
};

struct DecodeCost {
    std::int64_t coefficients = 0;  // libjpeg's whole-image coefficient buffers
    std::int64_t workRows = 0;      // libjpeg's row buffers and our conversion row
    std::int64_t picture = 0;       // the full bitmap, or the reduction strip, reducer and result
    std::int64_t total() const { return coefficients + workRows + picture; }
};

// The memory of decoding the frame: to a full bitmap of bytesPerPixel, or,
// with a reduction, through a strip of stripRows rows into a reduced picture.
// An estimate from above; 64-bit throughout.
DecodeCost decodeCost(const FrameShape& frame, std::optional<PictureSize> reduction, int bytesPerPixel, int stripRows);

// 1 GiB, but never more than half of the machine's physical memory, nor
// half of the process's address space where that is limited (`ulimit -v`):
// the code, the stacks, the sources read and the encodings take the rest.
// Either number 0 when there is none to go by.
std::int64_t decodeMemoryBudget(std::int64_t physicalMemory, std::int64_t addressSpaceLimit);

// The same for this machine and process.
std::int64_t decodeMemoryBudget();

// Throws EOutOfResources "Systemressourcen erschöpft." for a frame above
// kMaxFramePixels or a cost above the budget.
void checkDecodeCost(const FrameShape& frame, const DecodeCost& cost, std::int64_t budget);

// The memory that the decodes of a run may take together, whatever number
// of jobs runs them: each decode reserves its estimated cost before anything
// large is allocated and gives it back when it is done. A reservation that
// does not fit into what is free waits until earlier ones have given back
// enough; reservations are served in the order they were asked for, so a
// large one is not starved by small ones. A single cost above the whole
// budget is refused at once, as waiting would never make room for it.
class DecodeBudget {
public:
    explicit DecodeBudget(std::int64_t total) : total_(total) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // The budget of this process, decodeMemoryBudget() in all: a process
    // runs one run at a time (the window's, or the tool's with its jobs).
    static DecodeBudget& shared();

    std::int64_t total() const { return total_; }

    // Gives its bytes back when it goes.
    class Reservation {
    public:
        Reservation(Reservation&& other) noexcept
            : budget_(std::exchange(other.budget_, nullptr)), bytes_(other.bytes_), forLater_(other.forLater_)
        {}
        Reservation& operator=(Reservation&&) = delete;
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        ~Reservation();

        // A reservation for later that its holder now uses: no longer given
        // back on demand.
        void keep();

    private:
        friend class DecodeBudget;
        Reservation(DecodeBudget& budget, std::int64_t bytes, bool forLater)
            : budget_(&budget), bytes_(bytes), forLater_(forLater)
        {}
        DecodeBudget* budget_;
        std::int64_t bytes_;
        bool forLater_;
    };

    // Waits until `bytes` fit; throws EOutOfResources for more than total().
    // While it waits at the head of the line, memory kept for later is
    // asked back first.
    Reservation reserve(std::int64_t bytes);

    // Memory kept for later by a holder that can let go of it on demand (an
    // output made ahead of its turn): taken only when it fits at once and
    // nobody waits, else nothing.
    std::optional<Reservation> reserveForLater(std::int64_t bytes);

    // Lets go of a holder's memory for later when asked: `reclaim` destroys
    // every reservation for later it holds. Called on the thread that waits,
    // never under the budget's lock. Stays registered while it lives.
    class Reclaimer {
    public:
        Reclaimer(DecodeBudget& budget, std::function<void()> reclaim);
        ~Reclaimer();
        Reclaimer(const Reclaimer&) = delete;
        Reclaimer& operator=(const Reclaimer&) = delete;

    private:
        DecodeBudget& budget_;
        std::list<std::function<void()>>::iterator entry_;
    };

    // What is reserved now, and how many reservations wait; for tests.
    std::int64_t reserved() const;
    int waiting() const;

    std::int64_t reservedForLater() const;

private:
    void giveBack(std::int64_t bytes, bool forLater);
    void reclaimForLater();

    const std::int64_t total_;
    mutable std::mutex mutex_;
    // A plain condition variable with its own predicate: no semaphore or
    // atomic wait, which mingw-w64's libstdc++ builds without a futex and
    // which can miss a wake-up there.
    std::condition_variable changed_;
    std::int64_t reserved_ = 0;
    std::uint64_t nextTicket_ = 0;  // handed to each reservation as it asks
    std::uint64_t serving_ = 0;     // the ticket whose turn it is
    std::int64_t forLater_ = 0;     // of reserved_, what can be asked back

    // Taken while the reclaimers are called and while one comes or goes,
    // never together with mutex_.
    std::mutex reclaimMutex_;
    std::list<std::function<void()>> reclaimers_;
};

}  // namespace fotoschlank
