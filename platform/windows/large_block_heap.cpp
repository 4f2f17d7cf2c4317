#include "platform/large_block_heap.h"

namespace fotoschlank::platform {

void useLargeBlockHeap() noexcept
{
    // The Windows heap serves large blocks from the system directly and has
    // nothing to tune here.
}

}  // namespace fotoschlank::platform
