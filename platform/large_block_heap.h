// Process-wide allocator setting for shrinking large photos.
//
// libjpeg keeps the whole coefficient array of a progressive photo in one
// block of tens of megabytes. glibc maps every such block freshly and the
// kernel then faults it in 4 KiB page by page, which costs about as much as
// the decoding itself. With this setting large blocks come from the main heap
// instead, a heap that is kept once grown (so the next photo reuses its pages)
// and that the kernel may back with 2 MiB pages.
//
// Call once at the start of main(), before any thread is started. It only
// changes how memory is obtained, never what the program computes; where the
// kernel offers no transparent huge pages it still saves the repeated faults.
// On Windows it does nothing: its heap keeps large blocks in its own way.
#pragma once

namespace fotoschlank::platform {

void useLargeBlockHeap() noexcept;

}  // namespace fotoschlank::platform
