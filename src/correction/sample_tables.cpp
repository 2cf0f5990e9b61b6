/*
 * Fills the 9- to 16-bit tables. Each entry is worked out in double, truncated by TruncateToInt32,
 * then limited in 64-bit arithmetic; only the first 2^bits entries are written.
 */
#include "correction/sample_tables.h"

#include <cstddef>

#include "correction/int32_arithmetic.h"

namespace correction {

namespace {

// Limits are formed in 64 bits: scaled settings far outside 0..255 do not
// wrap.
int64_t Limit(int64_t value, int64_t low, int64_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

int64_t Scale(int bits) {
  // s = 2^(bits - 8): 10 bits gives 4, 16 bits gives 256.
  return int64_t{1} << (bits - 8);
}

int64_t TopCode(int bits) {
  return (int64_t{1} << bits) - 1;
}

}  // namespace

void BuildLevelTable(int bits, int32_t black_point_used, double gain, int32_t min, int32_t max,
                     SampleTable& table) {
  const int64_t s = Scale(bits);
  const int64_t low = int64_t{min} * s;
  // The top limit covers every code of level max: max 235 at 10 bits gives 940 + 3 = 943.
  const int64_t high = int64_t{max} * s + s - 1;
  for (int64_t v = 0; v <= TopCode(bits); ++v) {
    // The black point is scaled like every other setting. Example, 10 bits, black 16, gain 1, min
    // 0: v = 64 gives 0 + 0.5, entry 0.
    double t = static_cast<double>(v - int64_t{black_point_used} * s) * gain;
    t = t + static_cast<double>(low);
    t = t + 0.5;
    const int64_t limited = Limit(TruncateToInt32(t), low, high);
    // The second limit keeps entries within the sample's codes when min or max lie outside 0..255.
    table[static_cast<size_t>(v)] = static_cast<uint16_t>(Limit(limited, 0, TopCode(bits)));
  }
}

void BuildChromaTable(int bits, double gain, SampleTable& table) {
  const int64_t neutral = 128 * Scale(bits);
  for (int64_t c = 0; c <= TopCode(bits); ++c) {
    double t = static_cast<double>(c - neutral) * gain;
    t = t + static_cast<double>(neutral);
    table[static_cast<size_t>(c)] =
        static_cast<uint16_t>(Limit(TruncateToInt32(t), 0, TopCode(bits)));
  }
}

}  // namespace correction
