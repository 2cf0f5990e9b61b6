// The frame-level pieces of the statistics kernels that every instruction
// set shares, called by each set's own scans around its row loops: which
// needs the row loops tell apart, the bins cleared, and the totals written.
// Unnamed, so that each set's file keeps a copy of its own, compiled with
// its flags.
#ifndef LEVELWISE_CORRECTION_X86_SCAN_FRAME_H
#define LEVELWISE_CORRECTION_X86_SCAN_FRAME_H

#include <cstdint>

#include "correction/levels.h"
#include "correction/statistics_kernels.h"

namespace correction::x86 {
namespace {

// A scan runs one row loop of its own for each combination of the needs
// that its row loops tell apart: range and sum for a plane, and the
// measured bins too for RGB32. The needs are the lowest bits, so that the
// needs asked for, masked, index a table of the row loops.
constexpr unsigned kPlaneRowNeeds = kScanRange | kScanSum;
constexpr unsigned kRGB32RowNeeds = kScanRange | kScanSum | kScanMeasureBins;
static_assert((kRGB32RowNeeds & (kRGB32RowNeeds + 1)) == 0, "the needs are the lowest bits");

inline void ClearBins(PlaneScan& scan) {
  for (uint32_t& bin : scan.bins)
    bin = 0;
}

inline void ClearBins(RGB32Scan& scan) {
  for (uint32_t(&bins)[kBinCount] : scan.channel_bins) {
    for (uint32_t& bin : bins)
      bin = 0;
  }
  for (uint32_t& bin : scan.measure_bins)
    bin = 0;
}

// What a row loop's totals come to: the smallest and largest level and the
// sum, each where it was asked for.
struct ScanTotals {
  int32_t low = kLevelCount;
  int32_t high = -1;
  int64_t sum = 0;
};

// Writes the totals that `needs` asks for; a frame that was not counted has
// no range (kLevelCount and -1) and a sum of 0.
inline void WriteTotals(const ScanTotals& totals, bool counted, unsigned needs, int32_t& low,
                        int32_t& high, int64_t& sum) {
  if (needs & kScanRange) {
    low = counted ? totals.low : kLevelCount;
    high = counted ? totals.high : -1;
  }
  if (needs & kScanSum) sum = counted ? totals.sum : 0;
}

}  // namespace
}  // namespace correction::x86

#endif
