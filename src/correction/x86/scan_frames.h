// The frame-level part of the statistics kernels, the same for every
// instruction set: a loop of its own for each combination of needs asked
// for, the counts cleared, nothing read for a frame without pixels, and the
// totals written.
//
// `Rows<kNeeds>` and `Totals` belong to the instruction set's own file,
// inside an unnamed namespace, so that everything instantiated from these
// templates stays local to the file compiled with that set's flags. Totals
// are the loop's running smallest and largest level and sum; Rows provides
//   static void Count(first_row, pitch, width, height, uint32_t* bins, Totals&)
// for planes, or the same with an RGB32Scan* for RGB32, and the file a
// function WriteTotals(const Totals&, bool counted, unsigned needs,
// int32_t& low, int32_t& high, int64_t& sum).
#ifndef LEVELWISE_CORRECTION_X86_SCAN_FRAMES_H
#define LEVELWISE_CORRECTION_X86_SCAN_FRAMES_H

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "correction/frame_scan.h"

namespace correction::x86 {

// Calls body(std::integral_constant<unsigned, asked>) for the needs among
// kAll that are asked for.
template <unsigned kAll, class Body>
void WithNeeds(unsigned needs, Body body) {
  const unsigned asked = needs & kAll;
  [&]<unsigned... kNeeds>(std::integer_sequence<unsigned, kNeeds...>) {
    ((asked == kNeeds ? body(std::integral_constant<unsigned, kNeeds>{}) : void()), ...);
  }
  (std::make_integer_sequence<unsigned, kAll + 1>{});
}

template <template <unsigned> class Rows, class Totals>
void ScanPlaneFrame(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                    unsigned needs, PlaneScan* scan) {
  for (uint32_t& bin : scan->bins)
    bin = 0;
  const bool counted = width > 0 && height > 0;
  WithNeeds<kScanRange | kScanSum>(needs, [&](auto asked) {
    constexpr unsigned kNeeds = decltype(asked)::value;
    Totals totals;
    if (counted) Rows<kNeeds>::Count(first_row, pitch, width, height, scan->bins, totals);
    WriteTotals(totals, counted, kNeeds, scan->low, scan->high, scan->sum);
  });
}

template <template <unsigned> class Rows, class Totals>
void ScanRGB32Frame(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                    unsigned needs, RGB32Scan* scan) {
  for (uint32_t(&bins)[kBinCount] : scan->channel_bins) {
    for (uint32_t& bin : bins)
      bin = 0;
  }
  for (uint32_t& bin : scan->measure_bins)
    bin = 0;
  const bool counted = width > 0 && height > 0;
  WithNeeds<kScanRange | kScanSum | kScanMeasureBins>(needs, [&](auto asked) {
    constexpr unsigned kNeeds = decltype(asked)::value;
    Totals totals;
    if (counted) Rows<kNeeds>::Count(first_row, pitch, width, height, scan, totals);
    WriteTotals(totals, counted, kNeeds, scan->low, scan->high, scan->measure_sum);
  });
}

}  // namespace correction::x86

#endif
