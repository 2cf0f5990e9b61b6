#include "correction/kernels.h"

#include <gtest/gtest.h>

using namespace correction;

namespace {

// The compiler's own run-time check (GCC and Clang on x86-64) asks the same
// processor and operating system, by code of its own.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
TEST(DetectCpuFeatures, AgreesWithTheCompilersOwnCheck) {
  __builtin_cpu_init();
  const CpuFeatures cpu = DetectCpuFeatures();
  EXPECT_EQ(cpu.avx2, __builtin_cpu_supports("avx2") != 0);
  const bool vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                    __builtin_cpu_supports("avx512vbmi");
  EXPECT_EQ(cpu.avx512_vbmi, vbmi);
}
#endif

// A processor with AVX-512 has AVX2 as well, so the narrower kernels stay
// usable wherever the wider ones are.
TEST(DetectCpuFeatures, AVX512ComesWithAVX2) {
  const CpuFeatures cpu = DetectCpuFeatures();
  EXPECT_TRUE(!cpu.avx512_vbmi || cpu.avx2);
}

// The widest instruction set that the processor reports wins; off x86-64
// only the portable set exists.
TEST(ChooseKernels, TakesTheWidestInstructionSetReported) {
  struct Case {
    CpuFeatures cpu;
    const char* expected;
  };
#if defined(LEVELWISE_X86_SIMD)
  const Case cases[] = {{{false, false}, "portable"},
                        {{true, false}, "AVX2"},
                        {{true, true}, "AVX-512 VBMI"},
                        {{false, true}, "AVX-512 VBMI"}};
#else
  const Case cases[] = {{{false, false}, "portable"}, {{true, true}, "portable"}};
#endif
  for (const Case& c : cases) {
    EXPECT_STREQ(ChooseKernels(c.cpu).name, c.expected) << c.cpu.avx2 << c.cpu.avx512_vbmi;
  }
}

TEST(ChooseKernels, ThePortableSetComesLastAndRunsAnywhere) {
  const KernelSet& last = KernelSets().back();
  EXPECT_STREQ(last.name, "portable");
  EXPECT_TRUE(last.runs_on(CpuFeatures{}));
}

TEST(SelectedKernels, IsTheChoiceForTheDetectedFeatures) {
  EXPECT_EQ(&SelectedKernels(), &ChooseKernels(DetectCpuFeatures()));
}

}  // namespace
