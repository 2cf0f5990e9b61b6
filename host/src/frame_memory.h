// Memory for frame buffers. A frame of megabytes held in 4 KiB pages costs a
// page fault for every 4 KiB the first time it is written, and a TLB entry
// for every 4 KiB on each pass over it. Where the system offers large pages
// (Linux transparent huge pages, in its "madvise" or "always" mode), a buffer
// of at least one large page is placed and sized in whole large pages and asks
// for them, and costs a few of each instead. Elsewhere, or when the system
// has none to give, the buffer keeps small pages.
#ifndef LEVELWISE_EMBEDDED_HOST_FRAME_MEMORY_H
#define LEVELWISE_EMBEDDED_HOST_FRAME_MEMORY_H

#include <cstddef>

#include "avisynth.h"

namespace embedded_host {

// At least `size` bytes aligned to at least `align`, a power of two. Throws
// std::bad_alloc when there is no memory for them.
BYTE* AllocateFrameMemory(size_t size, size_t align);

// Frees what AllocateFrameMemory gave for the same `size` and `align`.
void FreeFrameMemory(BYTE* bytes, size_t size, size_t align);

}  // namespace embedded_host

#endif
