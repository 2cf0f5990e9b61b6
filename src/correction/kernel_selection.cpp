/*
 * Picks the output stage's byte-table kernels from the processor's features, trying AVX-512 VBMI,
 * then AVX2, then the portable pair; MapKernelsForThisCpu detects once and caches the choice.
 */
#include "correction/kernel_selection.h"

MapKernels ChooseMapKernels([[maybe_unused]] const CpuFeatures& cpu) {
#if defined(LEVELWISE_X86_SIMD)
  if (cpu.avx512_vbmi) return {MapPlaneAVX512VBMI, MapRGB32AVX512VBMI, "AVX-512 VBMI"};
  if (cpu.avx2) return {MapPlaneAVX2, MapRGB32AVX2, "AVX2"};
#endif
  return {MapPlaneScalar, MapRGB32Scalar, "portable"};
}

const MapKernels& MapKernelsForThisCpu() {
  // A function-local static runs the detection on first call only, and its initialisation is
  // thread-safe.
  static const MapKernels kernels = ChooseMapKernels(DetectCpuFeatures());
  return kernels;
}
