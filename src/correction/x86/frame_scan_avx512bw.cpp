// Compiled with AVX-512 F, BW and VL and with POPCNT enabled; only called
// once the processor has reported all of them.
#include <immintrin.h>

#include "correction/frame_scan.h"
#include "correction/x86/kernels_x86.h"
#include "correction/x86/positional_count.h"

namespace correction::x86 {

namespace {

struct Ops {
  using Vector = __m512i;
  static Vector Zero() { return _mm512_setzero_si512(); }
  static Vector Sum(Vector a, Vector b, Vector c) { return _mm512_ternarylogic_epi32(a, b, c, 0x96); }
  static Vector Carry(Vector a, Vector b, Vector c) {
    return _mm512_ternarylogic_epi32(a, b, c, 0xE8);
  }
  // For each of the low `positions` bits, the lanes whose bit is set are gathered as a 16-bit
  // mask, and their count times `weight` is added to counts[bit]; with bit 3 set in 5 lanes and a
  // weight of 4, counts[3] grows by 20.
  static void AddColumns(Vector v, uint32_t weight, int positions, uint32_t* counts) {
    for (int bit = 0; bit < positions; ++bit) {
      const __mmask16 lanes = _mm512_test_epi32_mask(v, _mm512_set1_epi32(1 << bit));
      counts[bit] += weight * static_cast<uint32_t>(_mm_popcnt_u32(lanes));
    }
  }
};

using Counter = PositionalCounter<Ops>;
using Upper = UpperDigits<Ops>;

// GCC 12 takes the undefined pass-through operand of its unmasked AVX-512
// shift and widening intrinsics for an uninitialised variable (-Wmaybe-uninitialized); the
// zero-masking forms with every lane kept compile to the same instructions.
constexpr __mmask16 kAllLanes = 0xFFFF;

LEVELWISE_INLINE __m512i ShiftLanesLeft(__m512i v, __m512i counts) {
  return _mm512_maskz_sllv_epi32(kAllLanes, v, counts);
}

template <unsigned kBits>
LEVELWISE_INLINE __m512i ShiftLanesRight(__m512i v) {
  return _mm512_maskz_srli_epi32(kAllLanes, v, kBits);
}

LEVELWISE_INLINE __m512i WidenBytes(__m128i bytes) {
  return _mm512_maskz_cvtepu8_epi32(kAllLanes, bytes);
}

template <unsigned kBits>
LEVELWISE_INLINE __m512i ShiftWordsRight(__m512i v) {
  return _mm512_maskz_srli_epi16(~__mmask32{0}, v, kBits);
}

// One chunk is 64 bytes either way: 64 plane samples, or 16 BGRA pixels of four bytes each.
constexpr int kChunkBytes = 64;
constexpr int kChunkPixels = 16;

// Mask of the first `count` bytes; 64 or more takes the full mask, because shifting a 64-bit one
// by 64 would be undefined. A count of 5 gives 0x1F, and a count of 0 gives an empty mask.
inline __mmask64 FirstBytes(ptrdiff_t count) {
  return count >= 64 ? ~__mmask64{0} : static_cast<__mmask64>((uint64_t{1} << count) - 1);
}

// The same for 16 lanes; callers pass a positive count or use 0 themselves, so no negative count
// reaches the shift.
inline __mmask16 FirstLanes(ptrdiff_t count) {
  return count >= 16 ? static_cast<__mmask16>(0xFFFF)
                     : static_cast<__mmask16>((1u << count) - 1);
}

// 1 << index in every lane: an index of 32 or more (or a negative one) sets
// no bit, so samples outside the counted range vanish by themselves.
LEVELWISE_INLINE __m512i OneHot(__m512i index) {
  return ShiftLanesLeft(_mm512_set1_epi32(1), index);
}

// Lanes outside `lanes` come out zero, so masked-off samples add to no bin.
LEVELWISE_INLINE __m512i OneHot(__mmask16 lanes, __m512i index) {
  return _mm512_maskz_sllv_epi32(lanes, _mm512_set1_epi32(1), index);
}

// The smallest and the largest byte over lanes that were kept, and sums of
// eight bytes in 64-bit lanes.
struct Totals {
  // Every byte of `low` starts at 255 and every byte of `high` at 0, so the first kept byte
  // replaces each; bytes that are never kept (the A bytes of RGB32) keep these starting values and
  // so never decide the result.
  __m512i low = _mm512_set1_epi8(static_cast<char>(0xFF));
  __m512i high = _mm512_setzero_si512();
  __m512i sum = _mm512_setzero_si512();
};

// Reduces over all 64 bytes; the 255 start matches Totals, so untouched bytes never win.
int SmallestByte(__m512i v) {
  alignas(64) uint8_t bytes[64];
  _mm512_store_si512(bytes, v);
  int smallest = 255;
  for (uint8_t b : bytes)
    smallest = b < smallest ? b : smallest;
  return smallest;
}

int LargestByte(__m512i v) {
  alignas(64) uint8_t bytes[64];
  _mm512_store_si512(bytes, v);
  int largest = 0;
  for (uint8_t b : bytes)
    largest = b > largest ? b : largest;
  return largest;
}

// Empty frames have no range and nothing summed; otherwise the totals hold it.
void WriteTotals(const Totals& totals, bool counted, unsigned needs, int32_t& low, int32_t& high,
                 int64_t& sum) {
  // An empty frame reports low = kLevelCount and high = -1 rather than reading the untouched
  // starting values.
  if (needs & kScanRange) {
    low = counted ? SmallestByte(totals.low) : kLevelCount;
    high = counted ? LargestByte(totals.high) : -1;
  }
  if (needs & kScanSum) {
    // The eight 64-bit partial sums, one per group of eight bytes, are added into one total.
    alignas(64) int64_t sums[8];
    _mm512_store_si512(sums, totals.sum);
    sum = 0;
    for (int64_t part : sums)
      sum += part;
  }
}

void Clear(uint32_t* counts, int n) {
  for (int i = 0; i < n; ++i)
    counts[i] = 0;
}

// --- Planes: 64 one-byte samples per step, as four vectors of 16 lanes.

struct BinOf {
  // The lane holds a zero-extended byte, so the right shift leaves the sample's bin index.
  LEVELWISE_INLINE __m512i operator()(__m512i sample) const {
    return ShiftLanesRight<kBinShift>(sample);
  }
};

// Index of the sample within the levels starting at first_level; samples below it give negative
// indices, which OneHot drops.
struct LevelIn {
  __m512i first_level;
  LEVELWISE_INLINE __m512i operator()(__m512i sample) const {
    return _mm512_sub_epi32(sample, first_level);
  }
};

// `pairs` counts the pairs of vectors given to the counter; each call gives four vectors of 16
// samples, that is two pairs, and advances it by 2.
template <bool kTail, unsigned kNeeds, class Index>
LEVELWISE_INLINE void PlaneChunk(const uint8_t* p, __mmask64 valid, Index index, Counter& counter,
                                 unsigned& pairs, Totals& totals) {
  if constexpr ((kNeeds & (kScanRange | kScanSum)) != 0) {
    // The masked load leaves bytes past the row as 0 and, being masked, reads no byte past the
    // row.
    const __m512i bytes = kTail ? _mm512_maskz_loadu_epi8(valid, p) : _mm512_loadu_si512(p);
    if constexpr ((kNeeds & kScanRange) != 0) {
      // Bytes beyond the row load as 0: they may not lower the smallest, and
      // cannot raise the largest.
      totals.low = kTail ? _mm512_mask_min_epu8(totals.low, valid, totals.low, bytes)
                         : _mm512_min_epu8(totals.low, bytes);
      totals.high = _mm512_max_epu8(totals.high, bytes);
    }
    // sad against zero adds each group of eight bytes into a 64-bit lane; bytes loaded as 0 add
    // nothing.
    if constexpr ((kNeeds & kScanSum) != 0)
      totals.sum = _mm512_add_epi64(totals.sum, _mm512_sad_epu8(bytes, _mm512_setzero_si512()));
  }
  // Written out four times, not looped: the compiler would keep a loop's
  // vectors in memory.
  const auto quarter = [&](int q) {
    const uint8_t* samples = p + 16 * q;
    if constexpr (kTail) {
      // The quarter's 16 bits of `valid`: with 40 bytes left, quarter 2 keeps its low 8 lanes and
      // quarter 3 keeps none.
      const __mmask16 kept = static_cast<__mmask16>(valid >> (16 * q));
      return OneHot(kept, index(WidenBytes(_mm_maskz_loadu_epi8(kept, samples))));
    } else {
      return OneHot(
          index(WidenBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)))));
    }
  };
  counter.AddTwoPairs(pairs, quarter(0), quarter(1), quarter(2), quarter(3));
  pairs += 2;
}

template <unsigned kNeeds, class Index>
void ScanPlaneRows(const uint8_t* first_row, ptrdiff_t pitch, int width, int height, Index index,
                   uint32_t* counts, int positions, Totals& totals) {
  // The counter builds on `upper`, which writes into counts for `positions` bins; Finish must get
  // the total pair count after the last row.
  Upper upper(counts, positions);
  Counter counter(upper);
  unsigned pairs = 0;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    ptrdiff_t x = 0;
    for (; x + kChunkBytes <= width; x += kChunkBytes)
      PlaneChunk<false, kNeeds>(row + x, ~__mmask64{0}, index, counter, pairs, totals);
    if (x < width) {
      PlaneChunk<true, kNeeds>(row + x, FirstBytes(width - x), index, counter, pairs, totals);
    }
  }
  counter.Finish(pairs);
}

template <unsigned kNeeds>
struct ScanPlaneWith {
  static void Run(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                  PlaneScan* scan) {
    // Bins are cleared first, so an empty frame leaves them all zero.
    Clear(scan->bins, kBinCount);
    const bool counted = width > 0 && height > 0;
    Totals totals;
    if (counted) {
      ScanPlaneRows<kNeeds>(first_row, pitch, width, height, BinOf{}, scan->bins, kBinCount,
                            totals);
    }
    WriteTotals(totals, counted, kNeeds, scan->low, scan->high, scan->sum);
  }
};

// --- RGB32: 16 BGRA pixels per step, each channel a vector of 16 lanes
// and a counter of its own: B, G, R and, when asked for, each pixel's
// brightest channel.

// B, G and R of every pixel; never A.
constexpr __mmask64 kColourBytes = 0x7777777777777777u;

// Each pixel's brightest channel, in the low byte of its lane.
LEVELWISE_INLINE __m512i Brightest(__m512i pixels) {
  // Byte 0 becomes max(B, G), then the max of that and R; with B 10, G 200 and R 50 the first step
  // gives 200 and the second keeps it. A never reaches byte 0.
  const __m512i pairs = _mm512_max_epu8(pixels, ShiftLanesRight<8>(pixels));
  const __m512i all = _mm512_max_epu8(pairs, ShiftLanesRight<16>(pixels));
  return _mm512_and_si512(all, _mm512_set1_epi32(0xFF));
}

struct PixelLanes {
  __m512i blue, green, red, measure;
};

template <bool kTail, unsigned kNeeds>
LEVELWISE_INLINE PixelLanes PixelChunk(const uint8_t* p, __mmask16 valid, Totals& totals) {
  // A tail loads only the pixels in `valid`, four bytes each; the rest read as 0.
  const __m512i pixels = kTail ? _mm512_maskz_loadu_epi32(valid, p) : _mm512_loadu_si512(p);
  if constexpr ((kNeeds & kScanRange) != 0) {
    // Pixels beyond the row load as 0, so only the smallest needs them left out.
    const __mmask64 kept_bytes =
        kTail ? kColourBytes & _mm512_movepi8_mask(_mm512_maskz_set1_epi32(valid, -1))
              : kColourBytes;
    totals.low = _mm512_mask_min_epu8(totals.low, kept_bytes, totals.low, pixels);
    // The colour mask keeps A from raising the largest.
    totals.high = _mm512_mask_max_epu8(totals.high, kColourBytes, totals.high, pixels);
  }
  // Bins of B, G and R in the three low bytes of each lane, A's cleared.
  const __m512i bins =
      _mm512_and_si512(ShiftWordsRight<kBinShift>(pixels), _mm512_set1_epi32(0x001F1F1F));
  const __m512i byte = _mm512_set1_epi32(0xFF);
  const auto one_hot = [&](__m512i index) { return kTail ? OneHot(valid, index) : OneHot(index); };
  PixelLanes lanes{};
  // B sits in byte 0, G in byte 1 and R in byte 2; R needs no mask, the A byte above it being
  // already zero.
  lanes.blue = one_hot(_mm512_and_si512(bins, byte));
  lanes.green = one_hot(_mm512_and_si512(ShiftLanesRight<8>(bins), byte));
  lanes.red = one_hot(ShiftLanesRight<16>(bins));
  // The brightest channel feeds both the measure sum and the measure bins, and is worked out only
  // when one of them is asked for.
  if constexpr ((kNeeds & (kScanSum | kScanMeasureBins)) != 0) {
    const __m512i brightest = Brightest(pixels);
    if constexpr ((kNeeds & kScanSum) != 0)
      totals.sum = _mm512_add_epi64(totals.sum, _mm512_sad_epu8(brightest, _mm512_setzero_si512()));
    if constexpr ((kNeeds & kScanMeasureBins) != 0)
      lanes.measure = one_hot(ShiftLanesRight<kBinShift>(brightest));
  }
  return lanes;
}

// All counters receive the same pair index, so they stay in step and all finish with one count.
template <unsigned kNeeds>
LEVELWISE_INLINE void AddPixelPair(unsigned pair, const PixelLanes& a, const PixelLanes& b,
                                   Counter& blue, Counter& green, Counter& red, Counter& measure) {
  blue.AddPair(pair, a.blue, b.blue);
  green.AddPair(pair, a.green, b.green);
  red.AddPair(pair, a.red, b.red);
  if constexpr ((kNeeds & kScanMeasureBins) != 0) measure.AddPair(pair, a.measure, b.measure);
}

template <unsigned kNeeds>
struct ScanRGB32With {
  static void Run(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                  RGB32Scan* scan) {
    for (uint32_t* bins : scan->channel_bins)
      Clear(bins, kBinCount);
    // Measure bins are cleared only when they are asked for.
    if (kNeeds & kScanMeasureBins) Clear(scan->measure_bins, kBinCount);
    const bool counted = width > 0 && height > 0;
    Totals totals;
    if (counted) Count(first_row, pitch, width, height, scan, totals);
    WriteTotals(totals, counted, kNeeds, scan->low, scan->high, scan->measure_sum);
  }

  static void Count(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                    RGB32Scan* scan, Totals& totals) {
    // Four counters are built even when measure bins are not asked for; measure then gets no pairs
    // and is not finished.
    Upper blue_digits(scan->channel_bins[0], kBinCount);
    Upper green_digits(scan->channel_bins[1], kBinCount);
    Upper red_digits(scan->channel_bins[2], kBinCount);
    Upper measure_digits(scan->measure_bins, kBinCount);
    Counter blue(blue_digits);
    Counter green(green_digits);
    Counter red(red_digits);
    Counter measure(measure_digits);
    unsigned pairs = 0;
    for (ptrdiff_t y = 0; y < height; ++y) {
      const uint8_t* row = first_row + y * pitch;
      ptrdiff_t x = 0;
      // Two chunks, 32 pixels, make one pair.
      for (; x + 2 * kChunkPixels <= width; x += 2 * kChunkPixels) {
        const PixelLanes a = PixelChunk<false, kNeeds>(row + 4 * x, kAllLanes, totals);
        const PixelLanes b =
            PixelChunk<false, kNeeds>(row + 4 * (x + kChunkPixels), kAllLanes, totals);
        AddPixelPair<kNeeds>(pairs++, a, b, blue, green, red, measure);
      }
      // A row that ends on a whole pair has no tail.
      if (x == width) continue;
      // Pixels left for the second chunk: width 40 stops the loop at x = 32, giving 8 lanes and a
      // rest of -8, an empty second mask; width 60 gives 16 lanes and then 12.
      const ptrdiff_t rest = width - x - kChunkPixels;
      const PixelLanes a = PixelChunk<true, kNeeds>(row + 4 * x, FirstLanes(width - x), totals);
      const PixelLanes b = PixelChunk<true, kNeeds>(row + 4 * (x + kChunkPixels),
                                                    rest > 0 ? FirstLanes(rest) : 0, totals);
      AddPixelPair<kNeeds>(pairs++, a, b, blue, green, red, measure);
    }
    blue.Finish(pairs);
    green.Finish(pairs);
    red.Finish(pairs);
    if constexpr ((kNeeds & kScanMeasureBins) != 0) measure.Finish(pairs);
  }
};

// Counts each pixel's brightest channel into the levels of one bin; every load is masked, full
// chunks with kAllLanes.
void LevelsOfBrightestRows(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                           __m512i first_level, uint32_t* levels) {
  Upper upper(levels, kLevelsPerBin);
  Counter counter(upper);
  unsigned pairs = 0;
  const auto lanes = [&](const uint8_t* p, __mmask16 valid) {
    const __m512i pixels = _mm512_maskz_loadu_epi32(valid, p);
    return OneHot(valid, _mm512_sub_epi32(Brightest(pixels), first_level));
  };
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    ptrdiff_t x = 0;
    for (; x + 2 * kChunkPixels <= width; x += 2 * kChunkPixels) {
      counter.AddPair(pairs++, lanes(row + 4 * x, kAllLanes),
                      lanes(row + 4 * (x + kChunkPixels), kAllLanes));
    }
    if (x == width) continue;
    const ptrdiff_t rest = width - x - kChunkPixels;
    counter.AddPair(pairs++, lanes(row + 4 * x, FirstLanes(width - x)),
                    lanes(row + 4 * (x + kChunkPixels), rest > 0 ? FirstLanes(rest) : 0));
  }
  counter.Finish(pairs);
}

}  // namespace

void ScanPlaneAVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, PlaneScan* scan) {
  WithNeeds<ScanPlaneWith, kScanRange | kScanSum>(needs, first_row, pitch, width, height, scan);
}

void ScanRGB32AVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, RGB32Scan* scan) {
  WithNeeds<ScanRGB32With, kScanRange | kScanSum | kScanMeasureBins>(needs, first_row, pitch,
                                                                     width, height, scan);
}

void CountBinLevelsPlaneAVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels) {
  // For an empty frame `levels` is neither cleared nor written.
  if (width <= 0 || height <= 0) return;
  Totals unused;
  // The bin's first level is bin * kLevelsPerBin; the levels of other bins fall outside and are
  // not counted.
  const LevelIn index{_mm512_set1_epi32(bin * kLevelsPerBin)};
  // kNeeds of 0 skips range and sum, so `unused` only fills the parameter.
  ScanPlaneRows<0>(first_row, pitch, width, height, index, levels, kLevelsPerBin, unused);
}

void CountBinLevelsRGB32AVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels) {
  if (width <= 0 || height <= 0) return;
  LevelsOfBrightestRows(first_row, pitch, width, height, _mm512_set1_epi32(bin * kLevelsPerBin),
                        levels);
}

}  // namespace correction::x86
