// The lane operations of the positional counters (positional_count.h) with
// AVX-512 F, BW and VL and POPCNT. Included by statistics_kernels_avx512bw.cpp
// alone, which is compiled with those flags; unnamed, so that nothing
// instantiated from them leaves that file.
#ifndef LEVELWISE_CORRECTION_X86_LANE_OPS_AVX512BW_H
#define LEVELWISE_CORRECTION_X86_LANE_OPS_AVX512BW_H

#include <immintrin.h>

#include <cstdint>

#include "correction/x86/inlining.h"

namespace correction::x86 {
namespace {

// Lanes of 32 bits (a pixel's channel each, 32 bins), of 16 bits (a
// plane's sample each, 16 of its 32 bins, twice as many lanes) or of 8 bits
// (a plane's sample each, the eight levels of one bin).
template <int kLaneBits>
struct Ops {
  using Vector = __m512i;
  // Zero, Sum and Carry are left to the compiler, as in lane_ops_avx2.h.
  static Vector Zero() { return _mm512_setzero_si512(); }
  static Vector Sum(Vector a, Vector b, Vector c) {
    return _mm512_ternarylogic_epi32(a, b, c, 0x96);
  }
  static Vector Carry(Vector a, Vector b, Vector c) {
    return _mm512_ternarylogic_epi32(a, b, c, 0xE8);
  }
  static LEVELWISE_INLINE void AddColumns(Vector v, uint32_t weight, int positions,
                                          uint32_t* counts) {
    for (int bit = 0; bit < positions; ++bit)
      counts[bit] += weight * static_cast<uint32_t>(_mm_popcnt_u64(LanesWith(v, bit)));
  }
  static LEVELWISE_INLINE uint64_t LanesWith(Vector v, int bit) {
    if constexpr (kLaneBits == 32) return _mm512_test_epi32_mask(v, _mm512_set1_epi32(1 << bit));
    if constexpr (kLaneBits == 16)
      return _mm512_test_epi16_mask(v, _mm512_set1_epi16(static_cast<short>(1 << bit)));
    return _mm512_test_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(1 << bit)));
  }
};

}  // namespace
}  // namespace correction::x86

#endif
