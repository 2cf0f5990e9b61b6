/*
 * Output-stage entry points: MapPlane and MapRGB32 hand the table's data pointer to the kernel set
 * MapKernelsForThisCpu returns, so callers never choose an instruction set; CopyPlane copies rows
 * with memcpy.
 */
#include "correction/output_kernels.h"

#include <cstring>

#include "correction/kernel_selection.h"

void MapPlane(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch, int width,
              int height, const ByteMap& map) {
  // The kernel set is asked for on each call; map.data() gives the 256 entries as the plain
  // pointer kernels take.
  MapKernelsForThisCpu().plane(src, src_pitch, dst, dst_pitch, width, height, map.data());
}

void MapRGB32(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch, int width,
              int height, const ByteMap& map) {
  MapKernelsForThisCpu().rgb32(src, src_pitch, dst, dst_pitch, width, height, map.data());
}

void CopyPlane(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
               ptrdiff_t row_bytes, int height) {
  // Tested before the size_t cast, so a negative length never turns into a huge copy.
  if (row_bytes <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    std::memcpy(dst + y * dst_pitch, src + y * src_pitch, static_cast<size_t>(row_bytes));
  }
}
