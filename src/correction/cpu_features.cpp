/*
 * Detects at run time which of POPCNT, AVX2 and two AVX-512 groups the kernels may use, from CPUID
 * leaves 1 and 7 and the XCR0 register. A vector extension counts only when the processor reports
 * it and XCR0 shows the operating system saves its registers. Off x86-64, every field stays false.
 */
#include "correction/cpu_features.h"

#include <cstdint>

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_AMD64))
#include <immintrin.h>
#include <intrin.h>
#define LEVELWISE_CPUID 1
#elif defined(__x86_64__)
#include <cpuid.h>
#define LEVELWISE_CPUID 1
#endif

namespace correction {

#if defined(LEVELWISE_CPUID)

namespace {

struct CpuidResult {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};

#if defined(_MSC_VER)

// The MSVC intrinsic takes and fills signed ints, so leaf, subleaf and results are converted
// without changing their bits.
CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  int r[4];
  __cpuidex(r, static_cast<int>(leaf), static_cast<int>(subleaf));
  return {static_cast<uint32_t>(r[0]), static_cast<uint32_t>(r[1]), static_cast<uint32_t>(r[2]),
          static_cast<uint32_t>(r[3])};
}

uint64_t SavedRegisterStates() {
  return _xgetbv(0);
}

#else

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult r{};
  __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

// The xgetbv intrinsic needs -mxsave; the instruction itself is always there
// once the processor reports OSXSAVE.
uint64_t SavedRegisterStates() {
  uint32_t low = 0;
  uint32_t high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (uint64_t{high} << 32) | low;
}

#endif

bool Bit(uint32_t value, int bit) {
  return ((value >> bit) & 1u) != 0;
}

// XCR0: SSE and AVX state for YMM registers; opmask, upper ZMM halves and
// ZMM16-31 on top of those for AVX-512.
constexpr uint64_t kYmmState = 0x06;
constexpr uint64_t kZmmState = 0xE6;

}  // namespace

CpuFeatures DetectCpuFeatures() {
  CpuFeatures features;
  // A processor whose highest standard leaf is below 7 reports nothing, POPCNT included, since
  // leaf 7 is read further down.
  if (Cpuid(0, 0).eax < 7) return features;
  const CpuidResult leaf1 = Cpuid(1, 0);
  features.popcnt = Bit(leaf1.ecx, 23);
  const bool osxsave = Bit(leaf1.ecx, 27);
  const bool avx = Bit(leaf1.ecx, 28);
  // Without OSXSAVE the xgetbv read would fault, so the vector fields stay false.
  if (!osxsave || !avx) return features;

  const uint64_t states = SavedRegisterStates();
  const CpuidResult leaf7 = Cpuid(7, 0);
  features.avx2 = (states & kYmmState) == kYmmState && Bit(leaf7.ebx, 5);
  const bool avx512f = Bit(leaf7.ebx, 16);
  const bool avx512bw = Bit(leaf7.ebx, 30);
  const bool avx512vl = Bit(leaf7.ebx, 31);
  const bool avx512vbmi = Bit(leaf7.ecx, 1);
  // Every bit of kZmmState must be set, so a system saving YMM but not ZMM state leaves both
  // AVX-512 fields false.
  const bool zmm = (states & kZmmState) == kZmmState;
  features.avx512_bw = zmm && avx512f && avx512bw && avx512vl;
  features.avx512_vbmi = zmm && avx512f && avx512bw && avx512vbmi;
  return features;
}

#else

CpuFeatures DetectCpuFeatures() {
  return {};
}

#endif

}  // namespace correction
