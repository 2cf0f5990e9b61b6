// The lane operations of the positional counters (positional_count.h) with
// AVX2 and POPCNT. Included by statistics_kernels_avx2.cpp alone, which is
// compiled with those flags; unnamed, so that nothing instantiated from them
// leaves that file.
#ifndef LEVELWISE_CORRECTION_X86_LANE_OPS_AVX2_H
#define LEVELWISE_CORRECTION_X86_LANE_OPS_AVX2_H

#include <immintrin.h>

#include <cstdint>

#include "correction/x86/inlining.h"

namespace correction::x86 {
namespace {

// Lanes of 32 bits (a sample each, 32 bins) or of 8 bits (a plane's sample
// each, the eight levels of one bin).
template <int kLaneBits>
struct Ops {
  using Vector = __m256i;
  // Zero, Sum and Carry are inlined by the compiler, being smaller than a
  // call; forced inline, GCC 12 folds the adders in another order, and the
  // AVX2 row loops took up to 5 % more instructions.
  static Vector Zero() { return _mm256_setzero_si256(); }
  static Vector Sum(Vector a, Vector b, Vector c) {
    return _mm256_xor_si256(_mm256_xor_si256(a, b), c);
  }
  static Vector Carry(Vector a, Vector b, Vector c) {
    return _mm256_or_si256(_mm256_and_si256(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), c));
  }
  // Bit `bit` of each lane moved to the lane's top, where movemask finds it
  // (for bytes, a shift of words moves no bit of a low byte to the top of
  // the high one).
  static LEVELWISE_INLINE void AddColumns(Vector v, uint32_t weight, int positions,
                                          uint32_t* counts) {
    for (int bit = 0; bit < positions; ++bit) {
      const __m128i shift = _mm_cvtsi32_si128(kLaneBits - 1 - bit);
      const int lanes = kLaneBits == 32
                            ? _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_sll_epi32(v, shift)))
                            : _mm256_movemask_epi8(_mm256_sll_epi16(v, shift));
      counts[bit] += weight * static_cast<uint32_t>(_mm_popcnt_u32(static_cast<unsigned>(lanes)));
    }
  }
};

}  // namespace
}  // namespace correction::x86

#endif
