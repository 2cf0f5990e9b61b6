#include "correction/kernels.h"

#if defined(LEVELWISE_X86_SIMD)
#include "correction/x86/kernels_x86.h"
#endif

namespace correction {
namespace {

bool Always(const CpuFeatures&) {
  return true;
}

#if defined(LEVELWISE_X86_SIMD)
bool HasAVX2(const CpuFeatures& cpu) {
  return cpu.avx2;
}

bool HasAVX512VBMI(const CpuFeatures& cpu) {
  return cpu.avx512_vbmi;
}
#endif

constexpr KernelSet kKernelSets[] = {
#if defined(LEVELWISE_X86_SIMD)
    {"AVX-512 VBMI", HasAVX512VBMI, x86::MapPlaneAVX512VBMI, x86::MapRGB32AVX512VBMI},
    {"AVX2", HasAVX2, x86::MapPlaneAVX2, x86::MapRGB32AVX2},
#endif
    {"portable", Always, MapPlanePortable, MapRGB32Portable},
};

}  // namespace

std::span<const KernelSet> KernelSets() {
  return kKernelSets;
}

const KernelSet& ChooseKernels(const CpuFeatures& cpu) {
  for (const KernelSet& set : kKernelSets) {
    if (set.runs_on(cpu)) return set;
  }
  return kKernelSets[std::size(kKernelSets) - 1];
}

const KernelSet& SelectedKernels() {
  static const KernelSet& selected = ChooseKernels(DetectCpuFeatures());
  return selected;
}

}  // namespace correction
