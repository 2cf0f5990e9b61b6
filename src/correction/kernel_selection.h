#ifndef LEVELWISE_CORRECTION_KERNEL_SELECTION_H
#define LEVELWISE_CORRECTION_KERNEL_SELECTION_H

#include "correction/cpu_features.h"
#include "correction/map_bytes.h"

// The byte-table kernels used for the output stage.
struct MapKernels {
  MapKernel plane;
  MapKernel rgb32;
  const char* name;  // the instruction set, for reports
};

// The fastest kernels that a processor with `cpu` can run.
MapKernels ChooseMapKernels(const CpuFeatures& cpu);

// The choice for this processor, made once on first use.
const MapKernels& MapKernelsForThisCpu();

#endif
