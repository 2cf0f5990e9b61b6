// Compiled with AVX-512 F, BW and VL enabled; only called once the processor
// has reported them.
#include <immintrin.h>

#include "correction/x86/kernels_x86.h"

namespace correction::x86 {

void NarrowSamplesAVX512BW(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst,
                           ptrdiff_t dst_pitch, int width, int height, int shift) {
  if (width <= 0 || height <= 0) return;
  const __m128i count = _mm_cvtsi32_si128(shift);
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* src_row = src + y * src_pitch;
    uint8_t* dst_row = dst + y * dst_pitch;
    // 32 samples a step, the last step masked: shifted, then narrowed to
    // bytes with unsigned saturation.
    for (int x = 0; x < width; x += 32) {
      const int left = width - x;
      const __mmask32 valid = left >= 32 ? ~__mmask32{0} : (__mmask32{1} << left) - 1;
      const __m512i samples = _mm512_maskz_loadu_epi16(valid, src_row + 2 * x);
      const __m256i levels = _mm512_maskz_cvtusepi16_epi8(valid, _mm512_srl_epi16(samples, count));
      _mm256_mask_storeu_epi8(dst_row + x, valid, levels);
    }
  }
}

void MapSamplesAVX512BW(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch,
                        int width, int height, const uint16_t* table, uint16_t top_code) {
  if (width <= 0 || height <= 0) return;
  const __m512i top = _mm512_set1_epi32(top_code);
  const auto* entries = reinterpret_cast<const int*>(table);
  // Sixteen samples a gather: each fetches its entry with the next one
  // above it, and the narrowing keeps the first.
  const auto lookup = [&](__m256i samples, __mmask16 valid) {
    // The masked forms: GCC 12's unmasked ones read an undefined vector.
    const __m512i codes =
        _mm512_maskz_min_epu32(valid, _mm512_maskz_cvtepu16_epi32(valid, samples), top);
    return _mm512_maskz_cvtepi32_epi16(
        valid, _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), valid, codes, entries, 2));
  };
  for (ptrdiff_t y = 0; y < height; ++y) {
    const uint8_t* src_row = src + y * src_pitch;
    uint8_t* dst_row = dst + y * dst_pitch;
    for (int x = 0; x < width; x += 16) {
      const int left = width - x;
      const __mmask16 valid = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
      const __m256i samples = _mm256_maskz_loadu_epi16(valid, src_row + 2 * x);
      _mm256_mask_storeu_epi16(dst_row + 2 * x, valid, lookup(samples, valid));
    }
  }
}

}  // namespace correction::x86
