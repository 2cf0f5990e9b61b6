#ifndef LEVELWISE_CORRECTION_OUTPUT_KERNELS_H
#define LEVELWISE_CORRECTION_OUTPUT_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "correction/levels.h"

// Each kernel reads row y at src + y * src_pitch and writes row y at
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

#endif
