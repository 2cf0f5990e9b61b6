/*
 * Portable scans count every level into a full histogram through CountPlane or CountRGB32, then
 * derive bins, range and sum from those counts and hand the histogram back, so the median needs no
 * second pass. The bin-level kernels are that second pass for kernels that keep no counts: they
 * reread the frame and count only the eight levels of one bin. Counts are 32-bit and wrap; bins
 * take them as unsigned, so bin sums stay modulo 2^32.
 */
#include "correction/statistics_kernels.h"

#include <algorithm>

#include "correction/int32_arithmetic.h"
#include "correction/level_counting.h"

namespace correction {

namespace {

void AddBins(const LevelCounts& counts, uint32_t* bins) {
  for (int level = 0; level < kLevelCount; ++level)
    bins[level >> kBinShift] += static_cast<uint32_t>(counts[level]);
}

// A level whose count wrapped to 0 reads as absent, as it always has.
void FindRange(const LevelCounts& counts, int32_t& low, int32_t& high) {
  // These starting values are what a frame with no counted level leaves.
  low = kLevelCount;
  high = -1;
  for (int32_t level = 0; level < kLevelCount; ++level) {
    if (counts[level] == 0) continue;
    // Levels rise, so low is set at the first counted level and high ends at the last.
    low = std::min(low, level);
    high = level;
  }
}

int64_t SumOfLevels(const LevelCounts& counts) {
  int64_t sum = 0;
  for (int level = 0; level < kLevelCount; ++level)
    sum += int64_t{level} * counts[level];
  return sum;
}

void KeepLevels(const LevelCounts& counts, bool& counted_levels, int32_t* levels) {
  // Set on every portable scan, so the decision takes levels[] instead of a second pass.
  counted_levels = true;
  std::copy(counts.begin(), counts.end(), levels);
}

unsigned FirstLevelOf(int bin) {
  return static_cast<unsigned>(bin) * kLevelsPerBin;
}

// Values below the bin wrap to large offsets, so one comparison tells.
void CountIfInBin(unsigned value, unsigned first_level, uint32_t* levels) {
  // Example: bin 2 starts at 16; value 20 gives offset 4 and counts levels[4], value 10 wraps to a
  // huge offset and counts nothing.
  const unsigned offset = value - first_level;
  if (offset < kLevelsPerBin) ++levels[offset];
}

}  // namespace

void ScanPlanePortable(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, PlaneScan* scan) {
  // Zeroed first because CountPlane adds to the counts it is given.
  LevelCounts counts{};
  CountPlane(first_row, pitch, width, height, counts);
  AddBins(counts, scan->bins);
  if (needs & kScanRange) FindRange(counts, scan->low, scan->high);
  if (needs & kScanSum) scan->sum = SumOfLevels(counts);
  KeepLevels(counts, scan->counted_levels, scan->levels);
}

void ScanRGB32Portable(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, RGB32Scan* scan) {
  RGB32Counts counts{};
  CountRGB32(first_row, pitch, width, height, counts);
  AddBins(counts.blue, scan->channel_bins[0]);
  AddBins(counts.green, scan->channel_bins[1]);
  AddBins(counts.red, scan->channel_bins[2]);
  if (needs & kScanMeasureBins) AddBins(counts.measure, scan->measure_bins);
  if (needs & kScanRange) {
    LevelCounts all{};
    // A level counts for the range when it occurs in any channel, unless the three wrapped counts
    // sum to 0 modulo 2^32.
    for (int level = 0; level < kLevelCount; ++level) {
      all[level] =
          WrappingAdd(WrappingAdd(counts.blue[level], counts.green[level]), counts.red[level]);
    }
    FindRange(all, scan->low, scan->high);
  }
  // The sum is of each pixel's brightest channel, not of all three channels.
  if (needs & kScanSum) scan->measure_sum = SumOfLevels(counts.measure);
  KeepLevels(counts.measure, scan->counted_levels, scan->measure_levels);
}

void CountBinLevelsPlanePortable(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels) {
  if (width <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    for (int x = 0; x < width; ++x)
      CountIfInBin(row[x], FirstLevelOf(bin), levels);
  }
}

void CountBinLevelsRGB32Portable(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels) {
  if (width <= 0 || height <= 0) return;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* pixel = first_row + y * pitch;
    // The brightest of B, G and R is measured, matching the measure histogram of the scan.
    for (int x = 0; x < width; ++x, pixel += 4)
      CountIfInBin(std::max({pixel[0], pixel[1], pixel[2]}), FirstLevelOf(bin), levels);
  }
}

}  // namespace correction
