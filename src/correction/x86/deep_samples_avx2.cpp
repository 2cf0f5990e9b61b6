// Compiled with AVX2 enabled; only called once the processor has reported it.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "correction/x86/kernels_x86.h"

namespace correction::x86 {

void NarrowSamplesAVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                       int width, int height, int shift) {
  if (width <= 0 || height <= 0) return;
  const __m128i count = _mm_cvtsi32_si128(shift);
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* src_row = src + y * src_pitch;
    uint8_t* dst_row = dst + y * dst_pitch;
    int x = 0;
    // 32 samples a step: shifted, then packed to bytes with unsigned
    // saturation (shifted samples fit 15 bits, so the signed pack is safe),
    // the lanes put back in order.
    for (; x + 32 <= width; x += 32) {
      const __m256i low = _mm256_srl_epi16(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src_row + 2 * x)), count);
      const __m256i high = _mm256_srl_epi16(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src_row + 2 * x + 32)), count);
      const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst_row + x), packed);
    }
    for (; x < width; ++x) {
      uint16_t sample;
      std::memcpy(&sample, src_row + 2 * x, sizeof sample);
      dst_row[x] = static_cast<uint8_t>(std::min(sample >> shift, 255));
    }
  }
}

void MapSamplesAVX2(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                    int width, int height, const uint16_t* table, uint16_t top_code) {
  if (width <= 0 || height <= 0) return;
  const __m256i top = _mm256_set1_epi32(top_code);
  const __m256i low_half = _mm256_set1_epi32(0xFFFF);
  const auto* entries = reinterpret_cast<const int*>(table);
  // Eight samples a gather: each fetches its entry with the next one above
  // it, which the mask drops.
  const auto lookup = [&](__m128i samples) {
    const __m256i codes = _mm256_min_epu32(_mm256_cvtepu16_epi32(samples), top);
    return _mm256_and_si256(_mm256_i32gather_epi32(entries, codes, 2), low_half);
  };
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* src_row = src + y * src_pitch;
    uint8_t* dst_row = dst + y * dst_pitch;
    int x = 0;
    for (; x + 16 <= width; x += 16) {
      const __m256i samples = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src_row + 2 * x));
      const __m256i low = lookup(_mm256_castsi256_si128(samples));
      const __m256i high = lookup(_mm256_extracti128_si256(samples, 1));
      const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xD8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst_row + 2 * x), packed);
    }
    for (; x < width; ++x) {
      uint16_t sample;
      std::memcpy(&sample, src_row + 2 * x, sizeof sample);
      std::memcpy(dst_row + 2 * x, &table[std::min(sample, top_code)], sizeof sample);
    }
  }
}

}  // namespace correction::x86
