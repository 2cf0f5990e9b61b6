// Compiled with AVX2 and POPCNT enabled; only called once the processor has
// reported both.
#include <immintrin.h>

#include "correction/statistics_kernels.h"
#include "correction/x86/inlining.h"
#include "correction/x86/kernels_x86.h"
#include "correction/x86/lane_ops_avx2.h"
#include "correction/x86/positional_count.h"
#include "correction/x86/scan_frame.h"

namespace correction::x86 {

namespace {

using Counter = PositionalCounter<Ops<32>>;
using Upper = UpperDigits<Ops<32>>;
using ByteCounter = PositionalCounter<Ops<8>>;
using ByteUpper = UpperDigits<Ops<8>>;

constexpr int kStepBytes = 32;   // four vectors of eight samples
constexpr int kPairPixels = 16;  // two vectors of eight pixels

LEVELWISE_INLINE __m256i OneHot(__m256i index) {
  return _mm256_sllv_epi32(_mm256_set1_epi32(1), index);
}

LEVELWISE_INLINE __m256i EightSamples(const uint8_t* p) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// Vector totals over whole steps, and scalar ones over the samples of row
// ends, which go one at a time.
struct Totals {
  __m256i low = _mm256_set1_epi8(static_cast<char>(0xFF));
  __m256i high = _mm256_setzero_si256();
  __m256i sum = _mm256_setzero_si256();
  int tail_low = 255;
  int tail_high = 0;
  int64_t tail_sum = 0;

  LEVELWISE_INLINE void AddOne(unsigned value, unsigned needs) {
    if (needs & kScanRange) {
      tail_low = static_cast<int>(value) < tail_low ? static_cast<int>(value) : tail_low;
      tail_high = static_cast<int>(value) > tail_high ? static_cast<int>(value) : tail_high;
    }
    if (needs & kScanSum) tail_sum += value;
  }
};

int Bytes(__m256i v, bool smallest) {
  alignas(32) uint8_t bytes[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), v);
  int found = bytes[0];
  for (uint8_t b : bytes)
    found = smallest ? (b < found ? b : found) : (b > found ? b : found);
  return found;
}

// The totals that `needs` asks for, out of their vectors and the row ends'.
ScanTotals Reduce(const Totals& totals, unsigned needs) {
  ScanTotals reduced;
  if (needs & kScanRange) {
    const int vector_low = Bytes(totals.low, true);
    const int vector_high = Bytes(totals.high, false);
    reduced.low = vector_low < totals.tail_low ? vector_low : totals.tail_low;
    reduced.high = vector_high > totals.tail_high ? vector_high : totals.tail_high;
  }
  if (needs & kScanSum) {
    alignas(32) int64_t quarters[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(quarters), totals.sum);
    reduced.sum = quarters[0] + quarters[1] + quarters[2] + quarters[3] + totals.tail_sum;
  }
  return reduced;
}

LEVELWISE_INLINE void AddToBin(uint32_t* counts, unsigned value, unsigned first_level,
                               unsigned shift, unsigned bins) {
  const unsigned index = (value - first_level) >> shift;
  if (index < bins) ++counts[index];
}

// --- Planes: 32 one-byte samples per step, as four vectors of eight lanes.

template <unsigned kNeeds>
LEVELWISE_INLINE void PlaneStep(const uint8_t* p, Counter& counter, unsigned& pairs,
                                Totals& totals) {
  if constexpr ((kNeeds & (kScanRange | kScanSum)) != 0) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    if constexpr ((kNeeds & kScanRange) != 0) {
      totals.low = _mm256_min_epu8(totals.low, bytes);
      totals.high = _mm256_max_epu8(totals.high, bytes);
    }
    if constexpr ((kNeeds & kScanSum) != 0)
      totals.sum = _mm256_add_epi64(totals.sum, _mm256_sad_epu8(bytes, _mm256_setzero_si256()));
  }
  const auto eighth = [&](int q) LEVELWISE_INLINE_LAMBDA {
    return OneHot(_mm256_srli_epi32(EightSamples(p + 8 * q), kBinShift));
  };
  counter.AddTwoPairs(pairs, eighth(0), eighth(1), eighth(2), eighth(3));
  pairs += 2;
}

// The row loop of a plane for kNeeds: adds the samples of a frame of at
// least one pixel to `bins`, and leaves their totals in `result`.
template <unsigned kNeeds>
LEVELWISE_NOINLINE void CountPlaneRows(const uint8_t* first_row, ptrdiff_t pitch, int width,
                                       int height, uint32_t* bins, Totals& result) {
  Totals totals;  // fresh and of its own, so that the loop keeps them in registers
  Upper upper(bins, kBinCount);
  Counter counter(upper);
  unsigned pairs = 0;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    ptrdiff_t x = 0;
    for (; x + kStepBytes <= width; x += kStepBytes)
      PlaneStep<kNeeds>(row + x, counter, pairs, totals);
    for (; x < width; ++x) {
      totals.AddOne(row[x], kNeeds);
      AddToBin(bins, row[x], 0, kBinShift, kBinCount);
    }
  }
  counter.Finish(pairs);
  result = totals;
}

// The eight levels of one bin, a byte lane per sample: 1 << (sample - first
// level) from a table, for the samples whose difference is below 8.
struct LevelBytes {
  unsigned first;
  __m256i first_level;
  __m256i table;

  explicit LevelBytes(int bin)
      : first(static_cast<unsigned>(bin) * kLevelsPerBin),
        first_level(_mm256_set1_epi8(static_cast<char>(first))),
        table(_mm256_set1_epi64x(0x8040201008040201)) {}

  LEVELWISE_INLINE __m256i operator()(__m256i bytes) const {
    const __m256i offset = _mm256_sub_epi8(bytes, first_level);
    const __m256i inside = _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(7)), offset);
    return _mm256_and_si256(_mm256_shuffle_epi8(table, offset), inside);
  }
};

// --- RGB32: eight BGRA pixels per vector, two vectors per step; each
// channel a counter of its own: B, G, R and, when asked for, each pixel's
// brightest channel.

// Each pixel's brightest channel, in the low byte of its lane.
LEVELWISE_INLINE __m256i Brightest(__m256i pixels) {
  const __m256i pairs = _mm256_max_epu8(pixels, _mm256_srli_epi32(pixels, 8));
  const __m256i all = _mm256_max_epu8(pairs, _mm256_srli_epi32(pixels, 16));
  return _mm256_and_si256(all, _mm256_set1_epi32(0xFF));
}

struct PixelLanes {
  __m256i blue, green, red, measure;
};

template <unsigned kNeeds>
LEVELWISE_INLINE PixelLanes EightPixels(const uint8_t* p, Totals& totals) {
  const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  if constexpr ((kNeeds & kScanRange) != 0) {
    // A raised to 255 for the smallest and cleared for the largest.
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    totals.low = _mm256_min_epu8(totals.low, _mm256_or_si256(pixels, alpha));
    totals.high = _mm256_max_epu8(totals.high, _mm256_andnot_si256(alpha, pixels));
  }
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i bins =
      _mm256_and_si256(_mm256_srli_epi16(pixels, kBinShift), _mm256_set1_epi32(0x001F1F1F));
  PixelLanes lanes{};
  lanes.blue = OneHot(_mm256_and_si256(bins, byte));
  lanes.green = OneHot(_mm256_and_si256(_mm256_srli_epi32(bins, 8), byte));
  lanes.red = OneHot(_mm256_srli_epi32(bins, 16));
  if constexpr ((kNeeds & (kScanSum | kScanMeasureBins)) != 0) {
    const __m256i brightest = Brightest(pixels);
    if constexpr ((kNeeds & kScanSum) != 0)
      totals.sum = _mm256_add_epi64(totals.sum, _mm256_sad_epu8(brightest, _mm256_setzero_si256()));
    if constexpr ((kNeeds & kScanMeasureBins) != 0)
      lanes.measure = OneHot(_mm256_srli_epi32(brightest, kBinShift));
  }
  return lanes;
}

template <unsigned kNeeds>
void AddOnePixel(const uint8_t* pixel, uint32_t* const* counts, Totals& totals) {
  unsigned brightest = 0;
  for (int c = 0; c < 3; ++c) {
    const unsigned value = pixel[c];
    brightest = value > brightest ? value : brightest;
    AddToBin(counts[c], value, 0, kBinShift, kBinCount);
    totals.AddOne(value, kNeeds & kScanRange);
  }
  totals.AddOne(brightest, kNeeds & kScanSum);
  if (kNeeds & kScanMeasureBins) AddToBin(counts[3], brightest, 0, kBinShift, kBinCount);
}

// The row loop of RGB32 for kNeeds: adds the pixels of a frame of at least
// one pixel to `scan`'s bins, and leaves their totals in `result`.
template <unsigned kNeeds>
LEVELWISE_NOINLINE void CountRGB32Rows(const uint8_t* first_row, ptrdiff_t pitch, int width,
                                       int height, RGB32Scan* scan, Totals& result) {
  Totals totals;  // fresh and of its own, so that the loop keeps them in registers
  uint32_t* const counts[4] = {scan->channel_bins[0], scan->channel_bins[1], scan->channel_bins[2],
                               scan->measure_bins};
  Upper blue_digits(counts[0], kBinCount);
  Upper green_digits(counts[1], kBinCount);
  Upper red_digits(counts[2], kBinCount);
  Upper measure_digits(counts[3], kBinCount);
  Counter blue(blue_digits);
  Counter green(green_digits);
  Counter red(red_digits);
  Counter measure(measure_digits);
  unsigned pairs = 0;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    ptrdiff_t x = 0;
    for (; x + kPairPixels <= width; x += kPairPixels) {
      const PixelLanes a = EightPixels<kNeeds>(row + 4 * x, totals);
      const PixelLanes b = EightPixels<kNeeds>(row + 4 * (x + 8), totals);
      blue.AddPair(pairs, a.blue, b.blue);
      green.AddPair(pairs, a.green, b.green);
      red.AddPair(pairs, a.red, b.red);
      if constexpr ((kNeeds & kScanMeasureBins) != 0) measure.AddPair(pairs, a.measure, b.measure);
      ++pairs;
    }
    for (; x < width; ++x)
      AddOnePixel<kNeeds>(row + 4 * x, counts, totals);
  }
  blue.Finish(pairs);
  green.Finish(pairs);
  red.Finish(pairs);
  if constexpr ((kNeeds & kScanMeasureBins) != 0) measure.Finish(pairs);
  result = totals;
}

// The row loops, one for each combination of the needs that they tell
// apart, indexed by it (scan_frame.h).
using PlaneRowLoop = void (*)(const uint8_t*, ptrdiff_t, int, int, uint32_t*, Totals&);
using RGB32RowLoop = void (*)(const uint8_t*, ptrdiff_t, int, int, RGB32Scan*, Totals&);
constexpr PlaneRowLoop kPlaneRowLoops[] = {CountPlaneRows<0>, CountPlaneRows<1>, CountPlaneRows<2>,
                                           CountPlaneRows<3>};
constexpr RGB32RowLoop kRGB32RowLoops[] = {CountRGB32Rows<0>, CountRGB32Rows<1>, CountRGB32Rows<2>,
                                           CountRGB32Rows<3>, CountRGB32Rows<4>, CountRGB32Rows<5>,
                                           CountRGB32Rows<6>, CountRGB32Rows<7>};
static_assert(sizeof(kPlaneRowLoops) == (kPlaneRowNeeds + 1) * sizeof(PlaneRowLoop));
static_assert(sizeof(kRGB32RowLoops) == (kRGB32RowNeeds + 1) * sizeof(RGB32RowLoop));

}  // namespace

void ScanPlaneAVX2(const uint8_t* first_row, ptrdiff_t pitch, int width, int height, unsigned needs,
                   PlaneScan* scan) {
  ClearBins(*scan);
  const bool counted = width > 0 && height > 0;
  Totals totals;
  if (counted)
    kPlaneRowLoops[needs & kPlaneRowNeeds](first_row, pitch, width, height, scan->bins, totals);
  WriteTotals(Reduce(totals, needs), counted, needs, scan->low, scan->high, scan->sum);
}

void ScanRGB32AVX2(const uint8_t* first_row, ptrdiff_t pitch, int width, int height, unsigned needs,
                   RGB32Scan* scan) {
  ClearBins(*scan);
  const bool counted = width > 0 && height > 0;
  Totals totals;
  if (counted)
    kRGB32RowLoops[needs & kRGB32RowNeeds](first_row, pitch, width, height, scan, totals);
  WriteTotals(Reduce(totals, needs), counted, needs, scan->low, scan->high, scan->measure_sum);
}

void CountBinLevelsPlaneAVX2(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                             int bin, uint32_t* levels) {
  if (width <= 0 || height <= 0) return;
  ByteUpper upper(levels, kLevelsPerBin);
  ByteCounter counter(upper);
  const LevelBytes level_bytes(bin);
  const auto at = [&](const uint8_t* p) LEVELWISE_INLINE_LAMBDA {
    return level_bytes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  };
  unsigned pairs = 0;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    ptrdiff_t x = 0;
    for (; x + 2 * kStepBytes <= width; x += 2 * kStepBytes)
      counter.AddPair(pairs++, at(row + x), at(row + x + kStepBytes));
    for (; x < width; ++x)
      AddToBin(levels, row[x], level_bytes.first, 0, kLevelsPerBin);
  }
  counter.Finish(pairs);
}

void CountBinLevelsRGB32AVX2(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                             int bin, uint32_t* levels) {
  if (width <= 0 || height <= 0) return;
  Upper upper(levels, kLevelsPerBin);
  Counter counter(upper);
  unsigned pairs = 0;
  const unsigned first = static_cast<unsigned>(bin) * kLevelsPerBin;
  const __m256i first_level = _mm256_set1_epi32(static_cast<int>(first));
  const auto level_lanes = [&](const uint8_t* p) LEVELWISE_INLINE_LAMBDA {
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return OneHot(_mm256_sub_epi32(Brightest(pixels), first_level));
  };
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    ptrdiff_t x = 0;
    for (; x + kPairPixels <= width; x += kPairPixels) {
      counter.AddPair(pairs++, level_lanes(row + 4 * x), level_lanes(row + 4 * x + 32));
    }
    for (; x < width; ++x) {
      const uint8_t* pixel = row + 4 * x;
      const unsigned brightest = pixel[0] > pixel[1] ? pixel[0] : pixel[1];
      AddToBin(levels, brightest > pixel[2] ? brightest : pixel[2], first, 0, kLevelsPerBin);
    }
  }
  counter.Finish(pairs);
}

}  // namespace correction::x86
