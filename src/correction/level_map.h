// The output stage's tables and copy: the level and chroma tables a frame's
// decision gives, which the byte-table kernels of the filter's kernel set
// (kernels.h) write planes through, and the plain copy of the planes of a
// frame left as it is.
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

// Copies the first `row_bytes` bytes of every row, one block per row: row y
// is read at src + y * src_pitch and written at dst + y * dst_pitch, and
// whatever lies between the row's end and the pitch stays as it was. A row
// length or height <= 0 writes nothing.
void CopyPlane(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
               ptrdiff_t row_bytes, int height);

}  // namespace correction

#endif
