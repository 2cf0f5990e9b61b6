#include "frame_memory.h"

#include <algorithm>
#include <fstream>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace embedded_host {

namespace {

// The size of the system's large pages; 0 where it offers none.
size_t LargePageSize() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  static const size_t size = [] {
    size_t bytes = 0;
    std::ifstream("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size") >> bytes;
    // Only a power of two can be an alignment.
    return bytes != 0 && (bytes & (bytes - 1)) == 0 ? bytes : size_t{0};
  }();
  return size;
#else
  return 0;
#endif
}

struct Placement {
  size_t size;
  size_t align;
  bool large_pages;
};

// The same for the same arguments, so that the memory is freed as it was
// taken.
Placement PlacementOf(size_t size, size_t align) {
  const size_t large = LargePageSize();
  if (large == 0 || size < large) return {std::max<size_t>(size, 1), align, false};
  return {(size + large - 1) / large * large, std::max(align, large), true};
}

}  // namespace

BYTE* AllocateFrameMemory(size_t size, size_t align) {
  const Placement placement = PlacementOf(size, align);
  auto* bytes =
      static_cast<BYTE*>(::operator new[](placement.size, std::align_val_t(placement.align)));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // A request the system may decline: the buffer then keeps small pages.
  if (placement.large_pages) madvise(bytes, placement.size, MADV_HUGEPAGE);
#endif
  return bytes;
}

void FreeFrameMemory(BYTE* bytes, size_t size, size_t align) {
  ::operator delete[](bytes, std::align_val_t(PlacementOf(size, align).align));
}

}  // namespace embedded_host
