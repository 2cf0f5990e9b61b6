// The output stage: the level and chroma tables a frame's decision gives,
// and the writing of planes through them, or their plain copy when the frame
// is left as it is.
#ifndef LEVELWISE_CORRECTION_LEVEL_MAP_H
#define LEVELWISE_CORRECTION_LEVEL_MAP_H

#include <cstddef>
#include <cstdint>

#include "correction/levels.h"

namespace correction {

// Sends level v to min + (v - black_point_used) * gain, halves rounded up,
// limited to [min, max]; each entry keeps the low 8 bits of that value, so
// limits outside 0..255 wrap as bytes.
ByteMap BuildLevelMap(int32_t black_point_used, double gain, int32_t min, int32_t max);

// Scales each chroma value's distance from the neutral 128 by `gain`,
// truncated and limited to 0..255.
ByteMap BuildChromaMap(double gain);

// Each operation reads row y at src + y * src_pitch and writes row y at
// dst + y * dst_pitch, touching only the row's own bytes: whatever lies
// between the row's end and the pitch stays as it was. A width, row length or
// height <= 0 writes nothing.

// Writes every one-byte sample of a plane through `map`.
void MapPlane(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch, int width,
              int height, const ByteMap& map);

// Writes B, G and R of every BGRA pixel through `map` and copies A unchanged.
void MapRGB32(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch, int width,
              int height, const ByteMap& map);

// Copies the first `row_bytes` bytes of every row, one block per row.
void CopyPlane(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
               ptrdiff_t row_bytes, int height);

}  // namespace correction

#endif
