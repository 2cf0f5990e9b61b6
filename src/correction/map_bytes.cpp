/*
 * Portable byte-table kernels: every sample is replaced by map[sample], row by row, each row
 * located through its own pitch so bytes past a row's width are never touched.
 */
#include "correction/map_bytes.h"

namespace correction {

void MapPlanePortable(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                      int width, int height, const uint8_t* map) {
  if (width <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* src_row = src + y * src_pitch;
    uint8_t* dst_row = dst + y * dst_pitch;
    for (int x = 0; x < width; ++x)
      dst_row[x] = map[src_row[x]];
  }
}

void MapRGB32Portable(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                      int width, int height, const uint8_t* map) {
  if (width <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* src_pixel = src + y * src_pitch;
    uint8_t* dst_pixel = dst + y * dst_pitch;
    // Both pointers step 4 bytes per pixel; bytes 0 to 2 go through the table, byte 3 (A) is
    // copied as it is, so alpha survives any map.
    for (int x = 0; x < width; ++x, src_pixel += 4, dst_pixel += 4) {
      dst_pixel[0] = map[src_pixel[0]];
      dst_pixel[1] = map[src_pixel[1]];
      dst_pixel[2] = map[src_pixel[2]];
      dst_pixel[3] = src_pixel[3];
    }
  }
}

}  // namespace correction
