// Compiled with AVX-512 F, BW and VBMI enabled; only called once the
// processor has reported all three.
#include <immintrin.h>

#include "correction/x86/kernels_x86.h"

namespace correction::x86 {

namespace {

constexpr ptrdiff_t kStep = 64;

// The 256 entries in four registers of 64.
struct Table {
  __m512i entries[4];
};

Table LoadTable(const uint8_t* map) {
  Table table;
  for (int i = 0; i < 4; ++i)
    table.entries[i] = _mm512_loadu_si512(map + 64 * i);
  return table;
}

// vpermi2b picks from 128 entries by an index's low seven bits; the top bit
// then chooses between the lower and the upper half of the table.
inline __m512i Lookup(__m512i index, const Table& table) {
  const __m512i lower = _mm512_permutex2var_epi8(table.entries[0], index, table.entries[1]);
  const __m512i upper = _mm512_permutex2var_epi8(table.entries[2], index, table.entries[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), lower, upper);
}

// The last bytes of a row, fewer than a vector: masked loads and stores
// touch nothing beyond them.
inline __mmask64 FirstBytes(ptrdiff_t count) {
  return static_cast<__mmask64>((uint64_t{1} << count) - 1);
}

void MapPlaneRow(const uint8_t* src, uint8_t* dst, ptrdiff_t count, const Table& table) {
  ptrdiff_t x = 0;
  for (; x + kStep <= count; x += kStep)
    _mm512_storeu_si512(dst + x, Lookup(_mm512_loadu_si512(src + x), table));
  if (x == count) return;
  const __mmask64 tail = FirstBytes(count - x);
  const __m512i samples = _mm512_maskz_loadu_epi8(tail, src + x);
  _mm512_mask_storeu_epi8(dst + x, tail, Lookup(samples, table));
}

// Every fourth byte, the A of each BGRA pixel, is taken from the source.
constexpr __mmask64 kAlphaBytes = 0x8888888888888888u;

inline __m512i MapPixels(__m512i pixels, const Table& table) {
  return _mm512_mask_blend_epi8(kAlphaBytes, Lookup(pixels, table), pixels);
}

void MapRGB32Row(const uint8_t* src, uint8_t* dst, ptrdiff_t count, const Table& table) {
  ptrdiff_t x = 0;
  for (; x + kStep <= count; x += kStep)
    _mm512_storeu_si512(dst + x, MapPixels(_mm512_loadu_si512(src + x), table));
  if (x == count) return;
  const __mmask64 tail = FirstBytes(count - x);
  const __m512i pixels = _mm512_maskz_loadu_epi8(tail, src + x);
  _mm512_mask_storeu_epi8(dst + x, tail, MapPixels(pixels, table));
}

}  // namespace

void MapPlaneAVX512VBMI(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint8_t* map) {
  if (width <= 0 || height <= 0) return;
  const Table table = LoadTable(map);
  for (ptrdiff_t y = 0; y < height; ++y)
    MapPlaneRow(src + y * src_pitch, dst + y * dst_pitch, width, table);
}

void MapRGB32AVX512VBMI(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint8_t* map) {
  if (width <= 0 || height <= 0) return;
  const Table table = LoadTable(map);
  const ptrdiff_t row_bytes = ptrdiff_t{width} * 4;
  for (ptrdiff_t y = 0; y < height; ++y)
    MapRGB32Row(src + y * src_pitch, dst + y * dst_pitch, row_bytes, table);
}

}  // namespace correction::x86
