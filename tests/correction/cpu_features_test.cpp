#include "correction/cpu_features.h"

#include <gtest/gtest.h>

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

}  // namespace
