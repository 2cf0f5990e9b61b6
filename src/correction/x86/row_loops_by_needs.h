// The frame-level part of the statistics kernels, the same for every
// instruction set: a row loop of its own for each combination of needs
// asked for, the counts cleared, nothing read for a frame without pixels,
// and the totals written.
//
// The row loops, their Totals and WriteTotals belong to the instruction
// set's own file, inside an unnamed namespace, so that everything
// instantiated from these templates stays local to the file compiled with
// that set's flags.
#ifndef LEVELWISE_CORRECTION_X86_ROW_LOOPS_BY_NEEDS_H
#define LEVELWISE_CORRECTION_X86_ROW_LOOPS_BY_NEEDS_H

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "correction/statistics_kernels.h"

namespace correction::x86 {

// The running smallest and largest level and sum of a row loop, fresh when
// default-constructed, and the file's WriteTotals, which writes those that
// `needs` asks for: for a frame that was not counted, no range (kLevelCount
// and -1) and a sum of 0.
template <class Totals>
concept ScanTotals = std::default_initializable<Totals> &&
    requires(const Totals& totals, bool counted, unsigned needs, int32_t& low, int32_t& high,
             int64_t& sum) {
  WriteTotals(totals, counted, needs, low, high, sum);
};

// Rows<kNeeds>: a loop over the rows of a frame of at least one pixel that
// adds their samples to `counts` (a plane's bins, or its RGB32Scan) and to
// `totals`, and tests none of the needs at run time.
template <class Rows, class Counts, class Totals>
concept RowLoop = requires(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                           Counts counts, Totals& totals) {
  { Rows::Count(first_row, pitch, width, height, counts, totals) } -> std::same_as<void>;
};

// Calls body(std::integral_constant<unsigned, asked>) for the needs among
// kAll that are asked for; kAll is a run of the lowest bits.
template <unsigned kAll, class Body>
void WithNeeds(unsigned needs, Body body) {
  static_assert((kAll & (kAll + 1)) == 0, "the needs are the lowest bits");
  const unsigned asked = needs & kAll;
  [&]<unsigned... kNeeds>(std::integer_sequence<unsigned, kNeeds...>) {
    ((asked == kNeeds ? body(std::integral_constant<unsigned, kNeeds>{}) : void()), ...);
  }
  (std::make_integer_sequence<unsigned, kAll + 1>{});
}

template <template <unsigned> class Rows, ScanTotals Totals>
requires RowLoop<Rows<kScanRange | kScanSum>, uint32_t*, Totals> void ScanPlaneFrame(
    const uint8_t* first_row, ptrdiff_t pitch, int width, int height, unsigned needs,
    PlaneScan* scan) {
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

template <template <unsigned> class Rows, ScanTotals Totals>
requires RowLoop<Rows<kScanRange | kScanSum | kScanMeasureBins>, RGB32Scan*, Totals> void
ScanRGB32Frame(const uint8_t* first_row, ptrdiff_t pitch, int width, int height, unsigned needs,
               RGB32Scan* scan) {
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
