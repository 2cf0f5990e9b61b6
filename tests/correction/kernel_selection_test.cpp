/*
 * Checks that ChooseMapKernels picks the plane and RGB32 kernels from the reported CpuFeatures,
 * preferring AVX-512 VBMI over AVX2 over scalar. It also checks that MapKernelsForThisCpu returns
 * the same choice as ChooseMapKernels does for DetectCpuFeatures().
 */
#include "correction/kernel_selection.h"

#include <gtest/gtest.h>

namespace {

struct SelectionCase {
  CpuFeatures cpu;
  MapKernel plane;
  MapKernel rgb32;
};

// The widest instruction set that the processor reports wins; off x86-64
// only the portable kernels exist.
std::vector<SelectionCase> Cases() {
#if defined(LEVELWISE_X86_SIMD)
  // The last case shows that VBMI reported without AVX2 still takes the VBMI kernels.
  return {{{false, false}, MapPlaneScalar, MapRGB32Scalar},
          {{true, false}, MapPlaneAVX2, MapRGB32AVX2},
          {{true, true}, MapPlaneAVX512VBMI, MapRGB32AVX512VBMI},
          {{false, true}, MapPlaneAVX512VBMI, MapRGB32AVX512VBMI}};
#else
  return {{{false, false}, MapPlaneScalar, MapRGB32Scalar},
          {{true, true}, MapPlaneScalar, MapRGB32Scalar}};
#endif
}

TEST(ChooseMapKernels, TakesTheWidestInstructionSetReported) {
  for (const SelectionCase& c : Cases()) {
    const MapKernels chosen = ChooseMapKernels(c.cpu);
    EXPECT_EQ(chosen.plane, c.plane) << c.cpu.avx2 << c.cpu.avx512_vbmi;
    EXPECT_EQ(chosen.rgb32, c.rgb32) << c.cpu.avx2 << c.cpu.avx512_vbmi;
  }
}

TEST(MapKernelsForThisCpu, IsTheChoiceForTheDetectedFeatures) {
  const MapKernels expected = ChooseMapKernels(DetectCpuFeatures());
  EXPECT_EQ(MapKernelsForThisCpu().plane, expected.plane);
  EXPECT_EQ(MapKernelsForThisCpu().rgb32, expected.rgb32);
  // The names are compared by content, not by pointer.
  EXPECT_STREQ(MapKernelsForThisCpu().name, expected.name);
}

}  // namespace
