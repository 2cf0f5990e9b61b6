// The kernel sets, one per instruction set, and the one place where a set is
// picked for the processor. Tests and the benchmark iterate the same table.
#ifndef LEVELWISE_CORRECTION_KERNELS_H
#define LEVELWISE_CORRECTION_KERNELS_H

#include <span>

#include "correction/cpu_features.h"
#include "correction/deep_samples.h"
#include "correction/map_bytes.h"
#include "correction/statistics_kernels.h"

namespace correction {

struct KernelSet {
  const char* name;  // "AVX-512 VBMI", "AVX2", "portable": for tests and reports
  bool (*runs_on)(const CpuFeatures& cpu);
  MapKernel map_plane;
  MapKernel map_rgb32;
  ScanPlaneKernel scan_plane;
  ScanRGB32Kernel scan_rgb32;
  BinLevelsKernel plane_bin_levels;
  BinLevelsKernel rgb32_bin_levels;
  NarrowKernel narrow_samples;
  MapSamplesKernel map_samples;
};

// Every set built into this library, fastest first; the last one is the
// portable set, which runs everywhere.
std::span<const KernelSet> KernelSets();

// The first set of the table that a processor with `cpu` runs.
const KernelSet& ChooseKernels(const CpuFeatures& cpu);

// The choice for this processor, made once on first use.
const KernelSet& SelectedKernels();

}  // namespace correction

#endif
