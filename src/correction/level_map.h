#ifndef LEVELWISE_CORRECTION_LEVEL_MAP_H
#define LEVELWISE_CORRECTION_LEVEL_MAP_H

#include <cstdint>

#include "correction/levels.h"

// Sends level v to min + (v - black_point_used) * gain, halves rounded up,
// limited to [min, max]; each entry keeps the low 8 bits of that value, so
// limits outside 0..255 wrap as bytes.
ByteMap BuildLevelMap(int32_t black_point_used, double gain, int32_t min, int32_t max);

// Scales each chroma value's distance from the neutral 128 by `gain`,
// truncated and limited to 0..255.
ByteMap BuildChromaMap(double gain);

#endif
