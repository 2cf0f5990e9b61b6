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

}  // namespace correction::x86
