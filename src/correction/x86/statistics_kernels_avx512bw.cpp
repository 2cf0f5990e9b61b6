// Compiled with AVX-512 F, BW and VL and with POPCNT enabled; only called
// once the processor has reported all of them.
#include <immintrin.h>

#include "correction/statistics_kernels.h"
#include "correction/x86/inlining.h"
#include "correction/x86/kernels_x86.h"
#include "correction/x86/lane_ops_avx512bw.h"
#include "correction/x86/positional_count.h"
#include "correction/x86/scan_frame.h"

namespace correction::x86 {

namespace {

using Counter = PositionalCounter<Ops<32>>;
using Upper = UpperDigits<Ops<32>>;
using WordCounter = PositionalCounter<Ops<16>>;
using WordUpper = UpperDigits<Ops<16>>;
using ByteCounter = PositionalCounter<Ops<8>>;
using ByteUpper = UpperDigits<Ops<8>>;

// GCC 12 takes the undefined pass-through operand of its unmasked AVX-512
// shift intrinsics for an uninitialised variable (-Wmaybe-uninitialized);
// the zero-masking forms with every lane kept compile to the same
// instructions.
constexpr __mmask16 kAllLanes = 0xFFFF;

LEVELWISE_INLINE __m512i ShiftLanesLeft(__m512i v, __m512i counts) {
  return _mm512_maskz_sllv_epi32(kAllLanes, v, counts);
}

template <unsigned kBits>
LEVELWISE_INLINE __m512i ShiftLanesRight(__m512i v) {
  return _mm512_maskz_srli_epi32(kAllLanes, v, kBits);
}

template <unsigned kBits>
LEVELWISE_INLINE __m512i ShiftWordsRight(__m512i v) {
  return _mm512_maskz_srli_epi16(~__mmask32{0}, v, kBits);
}

constexpr int kChunkBytes = 64;
constexpr int kChunkPixels = 16;

// Feeds `count` pairs of a row, numbered on from `pairs`: one at a time
// (single(i, pair)) until the number is a multiple of four, then four at a
// time (four(i, pair)), then one at a time again for the rest.
template <class Single, class Four>
LEVELWISE_INLINE void FeedPairs(ptrdiff_t count, unsigned& pairs, Single single, Four four) {
  ptrdiff_t i = 0;
  for (; i < count && (pairs & 3) != 0; ++i)
    single(i, pairs++);
  for (; i + 4 <= count; i += 4, pairs += 4)
    four(i, pairs);
  for (; i < count; ++i)
    single(i, pairs++);
}

inline __mmask64 FirstBytes(ptrdiff_t count) {
  return count >= 64 ? ~__mmask64{0} : static_cast<__mmask64>((uint64_t{1} << count) - 1);
}

inline __mmask16 FirstLanes(ptrdiff_t count) {
  return count >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << count) - 1);
}

// 1 << index in every lane: an index of 32 or more (or a negative one) sets
// no bit, so samples outside the counted range vanish by themselves.
LEVELWISE_INLINE __m512i OneHot(__m512i index) {
  return ShiftLanesLeft(_mm512_set1_epi32(1), index);
}

LEVELWISE_INLINE __m512i OneHot(__mmask16 lanes, __m512i index) {
  return _mm512_maskz_sllv_epi32(lanes, _mm512_set1_epi32(1), index);
}

// The smallest and the largest byte over lanes that were kept, and sums of
// eight bytes in 64-bit lanes.
struct Totals {
  __m512i low = _mm512_set1_epi8(static_cast<char>(0xFF));
  __m512i high = _mm512_setzero_si512();
  __m512i sum = _mm512_setzero_si512();
};

int Bytes(__m512i v, bool smallest) {
  alignas(64) uint8_t bytes[64];
  _mm512_store_si512(bytes, v);
  int found = bytes[0];
  for (uint8_t b : bytes)
    found = smallest ? (b < found ? b : found) : (b > found ? b : found);
  return found;
}

// The totals that `needs` asks for, out of their vectors.
ScanTotals Reduce(const Totals& totals, unsigned needs) {
  ScanTotals reduced;
  if (needs & kScanRange) {
    reduced.low = Bytes(totals.low, true);
    reduced.high = Bytes(totals.high, false);
  }
  if (needs & kScanSum) {
    alignas(64) int64_t sums[8];
    _mm512_store_si512(sums, totals.sum);
    for (int64_t part : sums)
      reduced.sum += part;
  }
  return reduced;
}

// Sums of eight bytes each, added to 64-bit lanes.
LEVELWISE_INLINE __m512i AddSums(__m512i sums, __m512i bytes) {
  return _mm512_add_epi64(sums, _mm512_sad_epu8(bytes, _mm512_setzero_si512()));
}

// --- Planes: 64 one-byte samples per step, as 32 word lanes of even and
// 32 of odd samples. A sample in bin b sets bit b of a word for the bins
// 0 to 15, or bit b - 16 of a word for the bins 16 to 31; each half of the
// bins has a counter of its own. Shifts of words by a count of 16 or more
// give 0, which leaves the other half's word empty without a mask. (The
// levels of one bin, for the median, take byte lanes: see LevelBytes.)

constexpr int kHalfBins = kBinCount / 2;

LEVELWISE_INLINE __m512i OneHotWords(__m512i index) {
  return _mm512_maskz_sllv_epi16(~__mmask32{0}, _mm512_set1_epi16(1), index);
}

LEVELWISE_INLINE __m512i OneHotWords(__mmask32 lanes, __m512i index) {
  return _mm512_maskz_sllv_epi16(lanes, _mm512_set1_epi16(1), index);
}

inline __mmask32 FirstWords(ptrdiff_t count) {
  return count >= 32 ? ~__mmask32{0} : static_cast<__mmask32>((uint32_t{1} << count) - 1);
}

// One step's word lanes: of the bins 0 to 15 and of the bins 16 to 31, each
// for the even and the odd samples.
struct StepWords {
  __m512i low_even, low_odd, high_even, high_odd;
};

template <bool kTail, unsigned kNeeds>
LEVELWISE_INLINE StepWords PlaneStep(const uint8_t* p, ptrdiff_t count, Totals& totals) {
  const __mmask64 valid = kTail ? FirstBytes(count) : ~__mmask64{0};
  const __m512i bytes = kTail ? _mm512_maskz_loadu_epi8(valid, p) : _mm512_loadu_si512(p);
  if constexpr ((kNeeds & kScanRange) != 0) {
    // Bytes beyond the row load as 0: they may not lower the smallest, and
    // cannot raise the largest.
    totals.low = kTail ? _mm512_mask_min_epu8(totals.low, valid, totals.low, bytes)
                       : _mm512_min_epu8(totals.low, bytes);
    totals.high = _mm512_max_epu8(totals.high, bytes);
  }
  if constexpr ((kNeeds & kScanSum) != 0) totals.sum = AddSums(totals.sum, bytes);
  // Bins of the even samples in the low bits of each word, and of the odd.
  const __m512i even =
      _mm512_and_si512(ShiftWordsRight<kBinShift>(bytes), _mm512_set1_epi16(kBinCount - 1));
  const __m512i odd = ShiftWordsRight<8 + kBinShift>(bytes);
  const __mmask32 even_kept = kTail ? FirstWords((count + 1) / 2) : ~__mmask32{0};
  const __mmask32 odd_kept = kTail ? FirstWords(count / 2) : ~__mmask32{0};
  const auto words = [&](__mmask32 kept, __m512i bin) {
    return kTail ? OneHotWords(kept, bin) : OneHotWords(bin);
  };
  const __m512i half = _mm512_set1_epi16(kHalfBins);
  return {words(even_kept, even), words(odd_kept, odd),
          words(even_kept, _mm512_xor_si512(even, half)),
          words(odd_kept, _mm512_xor_si512(odd, half))};
}

// The row loop of a plane for kNeeds: adds the samples of a frame of at
// least one pixel to `bins`, and leaves their totals in `result`.
template <unsigned kNeeds>
LEVELWISE_NOINLINE void CountPlaneRows(const uint8_t* first_row, ptrdiff_t pitch, int width,
                                       int height, uint32_t* bins, Totals& result) {
  // Fresh totals of its own, handed over at the end: the loop's calls out
  // of line might otherwise reach the caller's, and every step would store
  // them.
  Totals totals;
  WordUpper low_digits(bins, kHalfBins);
  WordUpper high_digits(bins + kHalfBins, kHalfBins);
  WordCounter low(low_digits);
  WordCounter high(high_digits);
  unsigned pairs = 0;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    const auto single = [&](ptrdiff_t i, unsigned pair) LEVELWISE_INLINE_LAMBDA {
      const StepWords step = PlaneStep<false, kNeeds>(row + kChunkBytes * i, kChunkBytes, totals);
      low.AddPair(pair, step.low_even, step.low_odd);
      high.AddPair(pair, step.high_even, step.high_odd);
    };
    const auto four = [&](ptrdiff_t i, unsigned pair) LEVELWISE_INLINE_LAMBDA {
      // Four steps written out, not looped: the compiler would keep a
      // loop's vectors in memory.
      const auto step = [&](int k) LEVELWISE_INLINE_LAMBDA {
        return PlaneStep<false, kNeeds>(row + kChunkBytes * (i + k), kChunkBytes, totals);
      };
      const StepWords s0 = step(0);
      const StepWords s1 = step(1);
      const StepWords s2 = step(2);
      const StepWords s3 = step(3);
      low.AddFourPairs(pair, {s0.low_even, s1.low_even, s2.low_even, s3.low_even},
                       {s0.low_odd, s1.low_odd, s2.low_odd, s3.low_odd});
      high.AddFourPairs(pair, {s0.high_even, s1.high_even, s2.high_even, s3.high_even},
                        {s0.high_odd, s1.high_odd, s2.high_odd, s3.high_odd});
    };
    const ptrdiff_t whole = width / kChunkBytes;
    FeedPairs(whole, pairs, single, four);
    const ptrdiff_t rest = width - whole * kChunkBytes;
    if (rest > 0) {
      const StepWords step = PlaneStep<true, kNeeds>(row + whole * kChunkBytes, rest, totals);
      low.AddRowEndPair(pairs, step.low_even, step.low_odd);
      high.AddRowEndPair(pairs, step.high_even, step.high_odd);
      ++pairs;
    }
  }
  low.Finish(pairs);
  high.Finish(pairs);
  result = totals;
}

// The eight levels of one bin, a byte lane per sample: 1 << (sample - first
// level) from a table, for the samples whose difference is below 8.
struct LevelBytes {
  __m512i first_level;
  __m512i table;

  explicit LevelBytes(int bin)
      : first_level(_mm512_set1_epi8(static_cast<char>(bin * kLevelsPerBin))),
        table(_mm512_set1_epi64(0x8040201008040201)) {}

  LEVELWISE_INLINE __m512i operator()(__m512i bytes, __mmask64 valid) const {
    const __m512i offset = _mm512_sub_epi8(bytes, first_level);
    const __mmask64 inside = _mm512_mask_cmple_epu8_mask(valid, offset, _mm512_set1_epi8(7));
    return _mm512_maskz_shuffle_epi8(inside, table, offset);
  }
};

LEVELWISE_NOINLINE void CountLevelRows(const uint8_t* first_row, ptrdiff_t pitch, int width,
                                       int height, int bin, uint32_t* levels) {
  ByteUpper upper(levels, kLevelsPerBin);
  ByteCounter counter(upper);
  const LevelBytes level_bytes(bin);
  const auto whole = [&](const uint8_t* p) LEVELWISE_INLINE_LAMBDA {
    return level_bytes(_mm512_loadu_si512(p), ~__mmask64{0});
  };
  unsigned pairs = 0;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    const auto single = [&](ptrdiff_t i, unsigned pair) LEVELWISE_INLINE_LAMBDA {
      const uint8_t* p = row + 2 * kChunkBytes * i;
      counter.AddPair(pair, whole(p), whole(p + kChunkBytes));
    };
    const auto four = [&](ptrdiff_t i, unsigned pair) LEVELWISE_INLINE_LAMBDA {
      const uint8_t* p = row + 2 * kChunkBytes * i;
      const auto at = [&](int k) LEVELWISE_INLINE_LAMBDA { return whole(p + kChunkBytes * k); };
      counter.AddFourPairs(pair, {at(0), at(2), at(4), at(6)}, {at(1), at(3), at(5), at(7)});
    };
    const ptrdiff_t pairs_in_row = width / (2 * kChunkBytes);
    FeedPairs(pairs_in_row, pairs, single, four);
    const ptrdiff_t x = pairs_in_row * 2 * kChunkBytes;
    if (x == width) continue;
    const auto tail = [&](ptrdiff_t at) {
      const __mmask64 valid = at < width ? FirstBytes(width - at) : 0;
      return level_bytes(_mm512_maskz_loadu_epi8(valid, row + at), valid);
    };
    counter.AddRowEndPair(pairs++, tail(x), tail(x + kChunkBytes));
  }
  counter.Finish(pairs);
}

// --- RGB32: 16 BGRA pixels per step, each channel a vector of 16 lanes
// and a counter of its own: B, G, R and, when asked for, each pixel's
// brightest channel.

// B, G and R of every pixel; never A.
constexpr __mmask64 kColourBytes = 0x7777777777777777u;

// Each pixel's brightest channel, in the low byte of its lane, the other
// three bytes 0.
LEVELWISE_INLINE __m512i Brightest(__m512i pixels) {
  constexpr __mmask64 kLowBytes = 0x1111111111111111u;
  const __m512i pairs = _mm512_max_epu8(pixels, ShiftLanesRight<8>(pixels));
  return _mm512_maskz_max_epu8(kLowBytes, pairs, ShiftLanesRight<16>(pixels));
}

struct PixelLanes {
  __m512i blue, green, red, measure;
};

template <bool kTail, unsigned kNeeds>
LEVELWISE_INLINE PixelLanes PixelChunk(const uint8_t* p, __mmask16 valid, Totals& totals) {
  const __m512i pixels = kTail ? _mm512_maskz_loadu_epi32(valid, p) : _mm512_loadu_si512(p);
  if constexpr ((kNeeds & kScanRange) != 0) {
    // Pixels beyond the row load as 0, so only the smallest needs them left out.
    const __mmask64 kept_bytes =
        kTail ? kColourBytes & _mm512_movepi8_mask(_mm512_maskz_set1_epi32(valid, -1))
              : kColourBytes;
    totals.low = _mm512_mask_min_epu8(totals.low, kept_bytes, totals.low, pixels);
    totals.high = _mm512_mask_max_epu8(totals.high, kColourBytes, totals.high, pixels);
  }
  // Bins of B, G and R in the three low bytes of each lane, A's cleared.
  const __m512i bins =
      _mm512_and_si512(ShiftWordsRight<kBinShift>(pixels), _mm512_set1_epi32(0x001F1F1F));
  const __m512i byte = _mm512_set1_epi32(0xFF);
  const auto one_hot = [&](__m512i index) { return kTail ? OneHot(valid, index) : OneHot(index); };
  PixelLanes lanes{};
  lanes.blue = one_hot(_mm512_and_si512(bins, byte));
  lanes.green = one_hot(_mm512_and_si512(ShiftLanesRight<8>(bins), byte));
  lanes.red = one_hot(ShiftLanesRight<16>(bins));
  if constexpr ((kNeeds & (kScanSum | kScanMeasureBins)) != 0) {
    const __m512i brightest = Brightest(pixels);
    if constexpr ((kNeeds & kScanSum) != 0) totals.sum = AddSums(totals.sum, brightest);
    if constexpr ((kNeeds & kScanMeasureBins) != 0)
      lanes.measure = one_hot(ShiftLanesRight<kBinShift>(brightest));
  }
  return lanes;
}

// Adds a and b as pair number `pair` of each channel's counter; kRowEnd for
// the pair at a row's end (PositionalCounter::AddRowEndPair).
template <unsigned kNeeds, bool kRowEnd>
LEVELWISE_INLINE void AddPixelPair(unsigned pair, const PixelLanes& a, const PixelLanes& b,
                                   Counter& blue, Counter& green, Counter& red, Counter& measure) {
  const auto add = [pair](Counter& counter, __m512i x, __m512i y) LEVELWISE_INLINE_LAMBDA {
    if constexpr (kRowEnd) {
      counter.AddRowEndPair(pair, x, y);
    } else {
      counter.AddPair(pair, x, y);
    }
  };
  add(blue, a.blue, b.blue);
  add(green, a.green, b.green);
  add(red, a.red, b.red);
  if constexpr ((kNeeds & kScanMeasureBins) != 0) add(measure, a.measure, b.measure);
}

// One channel's lanes of eight steps of 16 pixels from p.
template <class Lanes>
LEVELWISE_INLINE void FourPairsOf(const uint8_t* p, unsigned pair, Lanes lanes, Counter& counter) {
  const auto at = [&](int k) LEVELWISE_INLINE_LAMBDA {
    return lanes(_mm512_loadu_si512(p + 4 * kChunkPixels * k));
  };
  counter.AddFourPairs(pair, {at(0), at(2), at(4), at(6)}, {at(1), at(3), at(5), at(7)});
}

template <unsigned kNeeds>
LEVELWISE_INLINE void FourPixelPairs(const uint8_t* p, unsigned pair, Totals& totals, Counter& blue,
                                     Counter& green, Counter& red, Counter& measure) {
  const __m512i bin_mask = _mm512_set1_epi32(kBinCount - 1);
  FourPairsOf(
      p, pair,
      [&](__m512i pixels) LEVELWISE_INLINE_LAMBDA {
        if constexpr ((kNeeds & kScanRange) != 0) {
          totals.low = _mm512_mask_min_epu8(totals.low, kColourBytes, totals.low, pixels);
          totals.high = _mm512_mask_max_epu8(totals.high, kColourBytes, totals.high, pixels);
        }
        return OneHot(_mm512_and_si512(ShiftLanesRight<kBinShift>(pixels), bin_mask));
      },
      blue);
  FourPairsOf(
      p, pair,
      [&](__m512i pixels) LEVELWISE_INLINE_LAMBDA {
        return OneHot(_mm512_and_si512(ShiftLanesRight<8 + kBinShift>(pixels), bin_mask));
      },
      green);
  FourPairsOf(
      p, pair,
      [&](__m512i pixels) LEVELWISE_INLINE_LAMBDA {
        return OneHot(_mm512_and_si512(ShiftLanesRight<16 + kBinShift>(pixels), bin_mask));
      },
      red);
  if constexpr ((kNeeds & kScanMeasureBins) != 0) {
    FourPairsOf(
        p, pair,
        [&](__m512i pixels) LEVELWISE_INLINE_LAMBDA {
          const __m512i brightest = Brightest(pixels);
          if constexpr ((kNeeds & kScanSum) != 0) totals.sum = AddSums(totals.sum, brightest);
          return OneHot(ShiftLanesRight<kBinShift>(brightest));
        },
        measure);
  } else if constexpr ((kNeeds & kScanSum) != 0) {
    for (int k = 0; k < 8; ++k) {
      const __m512i pixels = _mm512_loadu_si512(p + 4 * kChunkPixels * k);
      totals.sum = AddSums(totals.sum, Brightest(pixels));
    }
  }
}

// The row loop of RGB32 for kNeeds: adds the pixels of a frame of at least
// one pixel to `scan`'s bins, and leaves their totals in `result`.
template <unsigned kNeeds>
LEVELWISE_NOINLINE void CountRGB32Rows(const uint8_t* first_row, ptrdiff_t pitch, int width,
                                       int height, RGB32Scan* scan, Totals& result) {
  Totals totals;  // fresh and of its own, as for planes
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
    const auto single = [&](ptrdiff_t i, unsigned pair) LEVELWISE_INLINE_LAMBDA {
      const uint8_t* p = row + 4 * 2 * kChunkPixels * i;
      const PixelLanes a = PixelChunk<false, kNeeds>(p, kAllLanes, totals);
      const PixelLanes b = PixelChunk<false, kNeeds>(p + 4 * kChunkPixels, kAllLanes, totals);
      AddPixelPair<kNeeds, false>(pair, a, b, blue, green, red, measure);
    };
    // Four pairs a channel at a time: each channel's tree takes its eight
    // vectors without a branch, and only one tree's digits are in use at
    // once. The pixels are loaded again for each channel, from the cache.
    const auto four = [&](ptrdiff_t i, unsigned pair) LEVELWISE_INLINE_LAMBDA {
      const uint8_t* p = row + 4 * 2 * kChunkPixels * i;
      FourPixelPairs<kNeeds>(p, pair, totals, blue, green, red, measure);
    };
    const ptrdiff_t whole = width / (2 * kChunkPixels);
    FeedPairs(whole, pairs, single, four);
    const ptrdiff_t x = whole * 2 * kChunkPixels;
    if (x == width) continue;
    const ptrdiff_t rest = width - x - kChunkPixels;
    const PixelLanes a = PixelChunk<true, kNeeds>(row + 4 * x, FirstLanes(width - x), totals);
    const PixelLanes b = PixelChunk<true, kNeeds>(row + 4 * (x + kChunkPixels),
                                                  rest > 0 ? FirstLanes(rest) : 0, totals);
    AddPixelPair<kNeeds, true>(pairs++, a, b, blue, green, red, measure);
  }
  blue.Finish(pairs);
  green.Finish(pairs);
  red.Finish(pairs);
  if constexpr ((kNeeds & kScanMeasureBins) != 0) measure.Finish(pairs);
  result = totals;
}

LEVELWISE_NOINLINE void LevelsOfBrightestRows(const uint8_t* first_row, ptrdiff_t pitch, int width,
                                              int height, __m512i first_level, uint32_t* levels) {
  Upper upper(levels, kLevelsPerBin);
  Counter counter(upper);
  const auto level_lanes = [&](__m512i pixels) LEVELWISE_INLINE_LAMBDA {
    return OneHot(_mm512_sub_epi32(Brightest(pixels), first_level));
  };
  unsigned pairs = 0;
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* row = first_row + y * pitch;
    const auto single = [&](ptrdiff_t i, unsigned pair) LEVELWISE_INLINE_LAMBDA {
      const uint8_t* p = row + 4 * 2 * kChunkPixels * i;
      counter.AddPair(pair, level_lanes(_mm512_loadu_si512(p)),
                      level_lanes(_mm512_loadu_si512(p + 4 * kChunkPixels)));
    };
    const auto four = [&](ptrdiff_t i, unsigned pair) LEVELWISE_INLINE_LAMBDA {
      FourPairsOf(row + 4 * 2 * kChunkPixels * i, pair, level_lanes, counter);
    };
    const ptrdiff_t whole = width / (2 * kChunkPixels);
    FeedPairs(whole, pairs, single, four);
    const ptrdiff_t x = whole * 2 * kChunkPixels;
    if (x == width) continue;
    const auto tail_lanes = [&](ptrdiff_t at) {
      const __mmask16 valid = at < width ? FirstLanes(width - at) : 0;
      const __m512i pixels = _mm512_maskz_loadu_epi32(valid, row + 4 * at);
      return OneHot(valid, _mm512_sub_epi32(Brightest(pixels), first_level));
    };
    counter.AddRowEndPair(pairs++, tail_lanes(x), tail_lanes(x + kChunkPixels));
  }
  counter.Finish(pairs);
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

void ScanPlaneAVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, PlaneScan* scan) {
  ClearBins(*scan);
  const bool counted = width > 0 && height > 0;
  Totals totals;
  if (counted)
    kPlaneRowLoops[needs & kPlaneRowNeeds](first_row, pitch, width, height, scan->bins, totals);
  WriteTotals(Reduce(totals, needs), counted, needs, scan->low, scan->high, scan->sum);
}

void ScanRGB32AVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                       unsigned needs, RGB32Scan* scan) {
  ClearBins(*scan);
  const bool counted = width > 0 && height > 0;
  Totals totals;
  if (counted)
    kRGB32RowLoops[needs & kRGB32RowNeeds](first_row, pitch, width, height, scan, totals);
  WriteTotals(Reduce(totals, needs), counted, needs, scan->low, scan->high, scan->measure_sum);
}

void CountBinLevelsPlaneAVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels) {
  if (width <= 0 || height <= 0) return;
  CountLevelRows(first_row, pitch, width, height, bin, levels);
}

void CountBinLevelsRGB32AVX512BW(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                 int bin, uint32_t* levels) {
  if (width <= 0 || height <= 0) return;
  LevelsOfBrightestRows(first_row, pitch, width, height, _mm512_set1_epi32(bin * kLevelsPerBin),
                        levels);
}

}  // namespace correction::x86
