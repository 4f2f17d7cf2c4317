#include "platform/large_block_heap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <malloc.h>
#include <sys/mman.h>

namespace fotoschlank::platform {

namespace {

// Room for the largest buffers of a 30-megapixel photo; only address space
// until a page is touched. Larger photos grow the heap as usual.
constexpr std::size_t reservedBytes = std::size_t{512} << 20;
constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;

}  // namespace

void useLargeBlockHeap() noexcept
{
    // Large blocks from the one main heap (worker threads included) rather
    // than from a fresh mapping each, and the heap is not handed back between
    // photos. The few large blocks per photo make one arena no bottleneck.
    if (mallopt(M_ARENA_MAX, 1) != 1 || mallopt(M_MMAP_MAX, 0) != 1 ||
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max()) != 1)
        return;

    // Grow the heap once and mark it for huge pages; freeing the block leaves
    // the grown, marked heap for the allocations that follow.
    void* block = std::malloc(reservedBytes);
    if (!block)
        return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + hugePage - 1) & ~(hugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + reservedBytes) & ~(hugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(block);
}

}  // namespace fotoschlank::platform
