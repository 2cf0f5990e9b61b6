#include "correction/level_counting.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "correction/int32_arithmetic.h"

namespace correction {

namespace {

// Neighbouring samples add to different banks of counts: in a run of equal
// samples each count would otherwise wait for the store of the one before.
// Banks count with unsigned wrap-around, which folds into the caller's
// counts exactly as adding one sample at a time would.
using Bank = std::array<uint32_t, kLevelCount>;

constexpr int kPlaneBanks = 4;

struct PlaneBanks {
  Bank bank[kPlaneBanks];
};

// The four histograms of one pixel of a pair. The padding keeps a count of
// the even pixel and the same count of the odd one from lying a multiple of
// 4 KiB apart, which the processor would take for the same address.
struct PixelBanks {
  Bank blue;
  Bank green;
  Bank red;
  Bank measure;
  uint8_t padding[64];
};

struct RGB32Banks {
  PixelBanks even;
  PixelBanks odd;
};

void Fold(const Bank& first, const Bank& second, LevelCounts& counts) {
  for (int level = 0; level < kLevelCount; ++level) {
    const uint32_t sum = first[level] + second[level];
    counts[level] = WrappingAdd(counts[level], static_cast<int32_t>(sum));
  }
}

void Fold(const PlaneBanks& banks, LevelCounts& counts) {
  for (int level = 0; level < kLevelCount; ++level) {
    uint32_t sum = 0;
    for (const Bank& bank : banks.bank)
      sum += bank[level];
    counts[level] = WrappingAdd(counts[level], static_cast<int32_t>(sum));
  }
}

void CountRow(const uint8_t* row, int width, PlaneBanks& banks) {
  int x = 0;
  for (; x + kPlaneBanks <= width; x += kPlaneBanks) {
    ++banks.bank[0][row[x]];
    ++banks.bank[1][row[x + 1]];
    ++banks.bank[2][row[x + 2]];
    ++banks.bank[3][row[x + 3]];
  }
  for (; x < width; ++x)
    ++banks.bank[0][row[x]];
}

// Byte i of two BGRA pixels loaded as one 64-bit word, whatever the byte
// order: one load serves both pixels of a pair.
uint32_t ByteOf(uint64_t pixels, int i) {
  const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
  return static_cast<uint32_t>(pixels >> shift) & 0xFF;
}

void CountPixel(uint64_t pixels, int first, PixelBanks& banks) {
  const uint32_t b = ByteOf(pixels, first);
  const uint32_t g = ByteOf(pixels, first + 1);
  const uint32_t r = ByteOf(pixels, first + 2);
  ++banks.blue[b];
  ++banks.green[g];
  ++banks.red[r];
  ++banks.measure[std::max(b, std::max(g, r))];
}

void CountPixelRow(const uint8_t* row, int width, RGB32Banks& banks) {
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    uint64_t pixels;
    std::memcpy(&pixels, row + 4 * x, sizeof pixels);
    CountPixel(pixels, 0, banks.even);
    CountPixel(pixels, 4, banks.odd);
  }
  if (x < width) {
    const uint8_t* last = row + 4 * x;
    const uint32_t b = last[0];
    const uint32_t g = last[1];
    const uint32_t r = last[2];
    ++banks.even.blue[b];
    ++banks.even.green[g];
    ++banks.even.red[r];
    ++banks.even.measure[std::max(b, std::max(g, r))];
  }
}

}  // namespace

void CountRGB32(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                RGB32Counts& counts) {
  if (width <= 0 || height <= 0) return;
  RGB32Banks banks{};
  for (ptrdiff_t y = 0; y < height; ++y)
    CountPixelRow(first_row + y * pitch, width, banks);
  Fold(banks.even.blue, banks.odd.blue, counts.blue);
  Fold(banks.even.green, banks.odd.green, counts.green);
  Fold(banks.even.red, banks.odd.red, counts.red);
  Fold(banks.even.measure, banks.odd.measure, counts.measure);
}

void CountPlane(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                LevelCounts& counts) {
  if (width <= 0 || height <= 0) return;
  PlaneBanks banks{};
  for (ptrdiff_t y = 0; y < height; ++y)
    CountRow(first_row + y * pitch, width, banks);
  Fold(banks, counts);
}

}  // namespace correction
