#ifndef LEVELWISE_CORRECTION_CPU_FEATURES_H
#define LEVELWISE_CORRECTION_CPU_FEATURES_H

namespace correction {
// The instruction-set extensions that the kernels can use, as the processor
// running us reports them and the operating system saves their registers.
// SSE2 is part of x86-64 itself and needs no test.
struct CpuFeatures {
  bool popcnt = false;
  bool avx2 = false;
  bool avx512_bw = false;    // together with AVX-512 F and VL
  bool avx512_vbmi = false;  // together with AVX-512 F and BW
};

// Asks the processor once per call; every field is false off x86-64.
CpuFeatures DetectCpuFeatures();

}  // namespace correction

#endif
