/*
 * Builds the 256-entry byte tables that 8-bit output samples are written through, and copies
 * planes row by row. Each entry is worked out on its own in double arithmetic, truncated by
 * TruncateToInt32, limited, and stored as its low 8 bits.
 */
#include "correction/level_map.h"

#include <cstring>

#include "correction/int32_arithmetic.h"

namespace correction {

namespace {

constexpr int32_t kNeutralChroma = 128;

// The lower limit is tested first, so with min > max an entry is either min
// (below it) or max (everywhere else).
int32_t Limit(int32_t value, int32_t low, int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace

ByteMap BuildLevelMap(int32_t black_point_used, double gain, int32_t min, int32_t max) {
  ByteMap map{};
  for (int32_t v = 0; v < kLevelCount; ++v) {
    // WrappingSub keeps the offset defined for any black point. Example: black 16, gain 1.2, min
    // 0: v = 100 gives 84 * 1.2 + 0 + 0.5 = 101.3, so entry 101.
    double t = static_cast<double>(WrappingSub(v, black_point_used)) * gain;
    t = t + static_cast<double>(min);
    t = t + 0.5;
    // Example: black 16, gain 1.2, min 16, max 235: v = 0 gives -19.2 + 16 + 0.5 = -2.7, truncated
    // to -2, then limited up to 16.
    map[v] = static_cast<uint8_t>(Limit(TruncateToInt32(t), min, max));
  }
  return map;
}

ByteMap BuildChromaMap(double gain) {
  ByteMap map{};
  for (int32_t v = 0; v < kLevelCount; ++v) {
    // No 0.5 is added here, so chroma entries truncate. Example: gain 1.5, v = 200 gives 72 * 1.5
    // + 128 = 236.
    double t = static_cast<double>(v - kNeutralChroma) * gain;
    t = t + static_cast<double>(kNeutralChroma);
    map[v] = static_cast<uint8_t>(Limit(TruncateToInt32(t), 0, kLevelCount - 1));
  }
  return map;
}

void CopyPlane(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
               ptrdiff_t row_bytes, int height) {
  if (row_bytes <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    std::memcpy(dst + y * dst_pitch, src + y * src_pitch, static_cast<size_t>(row_bytes));
  }
}

}  // namespace correction
