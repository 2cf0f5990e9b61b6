/*
 * Portable loops over two-byte samples: one narrows them to 8-bit levels, the other maps each
 * through a table into another two-byte plane.
 */
#include "correction/deep_samples.h"

#include <algorithm>
#include <cstring>

namespace correction {

namespace {

// Samples may sit at any byte offset, so they are read and written by copy.
uint16_t LoadSample(const uint8_t* at) {
  uint16_t sample;
  std::memcpy(&sample, at, sizeof sample);
  return sample;
}

void StoreSample(uint8_t* at, uint16_t sample) {
  std::memcpy(at, &sample, sizeof sample);
}

}  // namespace

void NarrowSamplesPortable(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst,
                           ptrdiff_t dst_pitch, int width, int height, int shift) {
  if (width <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* src_row = src + y * src_pitch;
    uint8_t* dst_row = dst + y * dst_pitch;
    // The shift promotes the sample to int, so min clamps against 255: at 10 bits, shift 2, 1023
    // gives 255 and an out-of-depth 1100 gives 275, clamped to 255.
    for (int x = 0; x < width; ++x)
      dst_row[x] = static_cast<uint8_t>(std::min(LoadSample(src_row + 2 * x) >> shift, 255));
  }
}

void MapSamplesPortable(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint16_t* table, uint16_t top_code) {
  if (width <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* src_row = src + y * src_pitch;
    uint8_t* dst_row = dst + y * dst_pitch;
    // At 10 bits a sample of 1100 reads table[1023]; each output sample is stored at byte 2 * x of
    // its row.
    for (int x = 0; x < width; ++x)
      StoreSample(dst_row + 2 * x, table[std::min(LoadSample(src_row + 2 * x), top_code)]);
  }
}

}  // namespace correction
