// One pass over a frame's samples gathers only what the decision needs of
// them: the smallest and largest level, the sum of the measured values, and
// counts in coarse bins of eight levels (the scene signature, and where the
// median lies). A second pass counts the eight levels of one bin, so the
// median comes out exactly without a count per level.
//
// These are the portable kernels; faster variants live under x86/, and
// kernels.h picks one set for the processor. Every kernel reads row y at
// first_row + y * pitch and nothing beyond its `width` samples (RGB32: its
// 4 * width bytes, of which it counts B, G and R, never A). A width or height
// <= 0 reads nothing and counts nothing. Results are plain structs and
// arrays, so that the SIMD files never instantiate a library template under
// their own instruction-set flags, where the linker could pick that copy for
// the rest of the program.
#ifndef LEVELWISE_CORRECTION_STATISTICS_KERNELS_H
#define LEVELWISE_CORRECTION_STATISTICS_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "correction/levels.h"

namespace correction {

// Coarse bins of eight levels: level >> 3.
inline constexpr int kBinCount = 32;
inline constexpr int kLevelsPerBin = 8;
inline constexpr int kBinShift = 3;

// What a scan gathers beyond the bins, which it always counts; skipping the
// rest saves work on planes that feed only the signature.
enum ScanNeeds : unsigned {
  kScanBinsOnly = 0,
  kScanRange = 1u << 0,        // smallest and largest level
  kScanSum = 1u << 1,          // sum of the measured values
  kScanMeasureBins = 1u << 2,  // RGB32: bins of each pixel's brightest channel
};

// Bin counts are modulo 2^32, as 32-bit counts that wrap.
struct PlaneScan {
  uint32_t bins[kBinCount];
  int32_t low;   // kScanRange: smallest level, kLevelCount if none
  int32_t high;  // kScanRange: largest level, -1 if none
  int64_t sum;   // kScanSum
  // Kernels that count every level on their way (the portable ones) also
  // leave the counts, which spares the median its second pass; levels[] is
  // then the per-level histogram, its counts wrapped to int32.
  bool counted_levels;
  int32_t levels[kLevelCount];
};

struct RGB32Scan {
  uint32_t channel_bins[3][kBinCount];  // B, G, R
  uint32_t measure_bins[kBinCount];     // kScanMeasureBins: max(B, G, R)
  int32_t low;                          // kScanRange, over B, G and R
  int32_t high;
  int64_t measure_sum;  // kScanSum: of max(B, G, R)
  bool counted_levels;  // as for planes, of max(B, G, R)
  int32_t measure_levels[kLevelCount];
};

// A scan writes the bins and every field it is asked for, for an empty frame
// too (no range: kLevelCount and -1; sums and counts 0); other fields may be
// left as they were.
using ScanPlaneKernel = void (*)(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 unsigned needs, PlaneScan* scan);
using ScanRGB32Kernel = void (*)(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 unsigned needs, RGB32Scan* scan);
// Counts the samples (RGB32: the per-pixel max(B, G, R)) at each of the eight
// levels of `bin`, modulo 2^32, into levels[0..7].
using BinLevelsKernel = void (*)(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels);

// The portable kernels count every level in banks (level_counting.h) and
// derive the rest with the same wrap-around as the counts: the range from the
// levels whose count is not 0 modulo 2^32 (for RGB32 the sum of the three
// channels' counts), the sum from level times count.
void ScanPlanePortable(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, PlaneScan* scan);
void ScanRGB32Portable(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, RGB32Scan* scan);
void CountBinLevelsPlanePortable(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels);
void CountBinLevelsRGB32Portable(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels);

}  // namespace correction

#endif
