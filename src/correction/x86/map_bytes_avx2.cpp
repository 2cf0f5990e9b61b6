// Compiled with AVX2 enabled; only called once the processor has reported it.
#include <immintrin.h>

#include "correction/x86/kernels_x86.h"

namespace correction::x86 {

namespace {

constexpr int kPieces = 16;
constexpr ptrdiff_t kStep = 32;

// vpshufb looks up 16 entries per lane by an index's low four bits, so the
// table is held as 16 pieces of 16 entries, each repeated in both lanes.
void LoadPieces(const uint8_t* map, __m256i* piece) {
  for (int i = 0; i < kPieces; ++i) {
    const __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + 16 * i));
    piece[i] = _mm256_broadcastsi128_si256(entries);
  }
}

// The first or the second candidate, by the top bit of each byte of
// `selector`.
inline __m256i Pick(__m256i first, __m256i second, __m256i selector) {
  return _mm256_blendv_epi8(first, second, selector);
}

// Looks `low` up in four consecutive pieces and keeps the result of the one
// that index bits 4 and 5 name (moved up to the top bit in bit4 and bit5).
inline __m256i FromFourPieces(const __m256i* piece, __m256i low, __m256i bit4, __m256i bit5) {
  const __m256i even =
      Pick(_mm256_shuffle_epi8(piece[0], low), _mm256_shuffle_epi8(piece[1], low), bit4);
  const __m256i odd =
      Pick(_mm256_shuffle_epi8(piece[2], low), _mm256_shuffle_epi8(piece[3], low), bit4);
  return Pick(even, odd, bit5);
}

// Every piece looks the low four bits up; index bits 4 to 7 then pick the
// right piece's result, each bit first shifted up to the top of its byte.
inline __m256i Lookup(__m256i index, const __m256i* piece) {
  const __m256i low = _mm256_and_si256(index, _mm256_set1_epi8(0x0F));
  const __m256i bit4 = _mm256_slli_epi16(index, 3);
  const __m256i bit5 = _mm256_slli_epi16(index, 2);
  const __m256i bit6 = _mm256_slli_epi16(index, 1);
  const __m256i below_128 = Pick(FromFourPieces(piece, low, bit4, bit5),
                                 FromFourPieces(piece + 4, low, bit4, bit5), bit6);
  const __m256i from_128 = Pick(FromFourPieces(piece + 8, low, bit4, bit5),
                                FromFourPieces(piece + 12, low, bit4, bit5), bit6);
  return Pick(below_128, from_128, index);
}

inline __m256i Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

inline void Store(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Rows rarely end on a full vector; the rest goes byte by byte.
void MapTail(const uint8_t* src, uint8_t* dst, ptrdiff_t from, ptrdiff_t count,
             const uint8_t* map) {
  for (ptrdiff_t x = from; x < count; ++x)
    dst[x] = map[src[x]];
}

void MapPlaneRow(const uint8_t* src, uint8_t* dst, ptrdiff_t count, const uint8_t* map,
                 const __m256i* piece) {
  ptrdiff_t x = 0;
  for (; x + kStep <= count; x += kStep)
    Store(dst + x, Lookup(Load(src + x), piece));
  MapTail(src, dst, x, count, map);
}

// The top bit of every A byte: vpblendvb takes those bytes from the source.
void MapRGB32Row(const uint8_t* src, uint8_t* dst, ptrdiff_t count, const uint8_t* map,
                 const __m256i* piece) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  ptrdiff_t x = 0;
  for (; x + kStep <= count; x += kStep) {
    const __m256i pixels = Load(src + x);
    Store(dst + x, _mm256_blendv_epi8(Lookup(pixels, piece), pixels, alpha));
  }
  for (; x < count; x += 4) {
    MapTail(src, dst, x, x + 3, map);
    dst[x + 3] = src[x + 3];
  }
}

}  // namespace

void MapPlaneAVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map) {
  if (width <= 0 || height <= 0) return;
  __m256i piece[kPieces];
  LoadPieces(map, piece);
  for (ptrdiff_t y = 0; y < height; ++y)
    MapPlaneRow(src + y * src_pitch, dst + y * dst_pitch, width, map, piece);
}

void MapRGB32AVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                  int width, int height, const uint8_t* map) {
  if (width <= 0 || height <= 0) return;
  __m256i piece[kPieces];
  LoadPieces(map, piece);
  const ptrdiff_t row_bytes = ptrdiff_t{width} * 4;
  for (ptrdiff_t y = 0; y < height; ++y)
    MapRGB32Row(src + y * src_pitch, dst + y * dst_pitch, row_bytes, map, piece);
}

}  // namespace correction::x86
