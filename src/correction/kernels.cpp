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
// The statistics kernels count with AVX-512 BW (and VL) or AVX2, and take
// their counts out with POPCNT; the byte-table kernels want VBMI for their
// widest form. A processor with AVX-512 BW but without VBMI runs the
// AVX-512 statistics beside the AVX2 byte tables.
bool HasAVX2(const CpuFeatures& cpu) {
  return cpu.avx2 && cpu.popcnt;
}

bool HasAVX512BW(const CpuFeatures& cpu) {
  return HasAVX2(cpu) && cpu.avx512_bw;
}

bool HasAVX512VBMI(const CpuFeatures& cpu) {
  return HasAVX512BW(cpu) && cpu.avx512_vbmi;
}
#endif

constexpr KernelSet kKernelSets[] = {
#if defined(LEVELWISE_X86_SIMD)
    {"AVX-512 VBMI", HasAVX512VBMI, x86::MapPlaneAVX512VBMI, x86::MapRGB32AVX512VBMI,
     x86::ScanPlaneAVX512BW, x86::ScanRGB32AVX512BW, x86::CountBinLevelsPlaneAVX512BW,
     x86::CountBinLevelsRGB32AVX512BW, x86::NarrowSamplesAVX512BW, x86::MapSamplesAVX512BW},
    {"AVX-512 BW", HasAVX512BW, x86::MapPlaneAVX2, x86::MapRGB32AVX2, x86::ScanPlaneAVX512BW,
     x86::ScanRGB32AVX512BW, x86::CountBinLevelsPlaneAVX512BW, x86::CountBinLevelsRGB32AVX512BW,
     x86::NarrowSamplesAVX512BW, x86::MapSamplesAVX512BW},
    {"AVX2", HasAVX2, x86::MapPlaneAVX2, x86::MapRGB32AVX2, x86::ScanPlaneAVX2, x86::ScanRGB32AVX2,
     x86::CountBinLevelsPlaneAVX2, x86::CountBinLevelsRGB32AVX2, x86::NarrowSamplesAVX2,
     x86::MapSamplesAVX2},
#endif
    {"portable", Always, MapPlanePortable, MapRGB32Portable, ScanPlanePortable, ScanRGB32Portable,
     CountBinLevelsPlanePortable, CountBinLevelsRGB32Portable, NarrowSamplesPortable,
     MapSamplesPortable},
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
