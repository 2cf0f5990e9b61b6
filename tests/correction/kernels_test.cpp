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
  EXPECT_EQ(cpu.popcnt, __builtin_cpu_supports("popcnt") != 0);
  EXPECT_EQ(cpu.avx2, __builtin_cpu_supports("avx2") != 0);
  const bool f_bw = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  EXPECT_EQ(cpu.avx512_bw, f_bw && __builtin_cpu_supports("avx512vl"));
  EXPECT_EQ(cpu.avx512_vbmi, f_bw && __builtin_cpu_supports("avx512vbmi"));
}
#endif

// A processor with AVX-512 has AVX2 and POPCNT as well, so the narrower
// kernels stay usable wherever the wider ones are.
TEST(DetectCpuFeatures, AVX512ComesWithAVX2) {
  const CpuFeatures cpu = DetectCpuFeatures();
  EXPECT_TRUE(!cpu.avx512_vbmi || cpu.avx2);
  EXPECT_TRUE(!cpu.avx512_bw || cpu.avx2);
  EXPECT_TRUE(!cpu.avx2 || cpu.popcnt);
}

// The widest instruction sets that the processor reports win, and a set is
// only taken when every kernel of it runs; off x86-64 only the portable set
// exists.
TEST(ChooseKernels, TakesTheWidestInstructionSetReported) {
  struct Case {
    CpuFeatures cpu;  // popcnt, avx2, avx512_bw, avx512_vbmi
    const char* expected;
  };
#if defined(LEVELWISE_X86_SIMD)
  const Case cases[] = {
      {{false, false, false, false}, "portable"}, {{true, false, false, false}, "portable"},
      {{false, true, false, false}, "portable"},  {{true, true, false, false}, "AVX2"},
      {{true, true, true, false}, "AVX-512 BW"},  {{true, true, false, true}, "AVX2"},
      {{true, true, true, true}, "AVX-512 VBMI"}, {{false, true, true, true}, "portable"},
  };
#else
  const Case cases[] = {{{false, false, false, false}, "portable"},
                        {{true, true, true, true}, "portable"}};
#endif
  for (const Case& c : cases) {
    EXPECT_STREQ(ChooseKernels(c.cpu).name, c.expected)
        << c.cpu.popcnt << c.cpu.avx2 << c.cpu.avx512_bw << c.cpu.avx512_vbmi;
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
