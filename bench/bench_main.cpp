// levelwise_bench: the speed of the frame request and of its stages, with a
// summary of the ratios to the copy baselines at the end.
#include <benchmark/benchmark.h>

#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench_registration.h"
#include "speed_summary.h"

namespace {

// The embedded host allocates every frame afresh, where a real host reuses
// frame buffers from a pool. glibc would hand frames of several MiB back to
// the system on release and fault their pages in again on the next request;
// in this process that cost would swamp the filter's own work, and depend on
// the frame size in steps. Keeping released memory in the process stands in
// for the pool, for the baselines and the filter alike.
void KeepReleasedFramesInProcess() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KeepReleasedFramesInProcess();
  RegisterFrameRequestBenchmarks();
  RegisterStageBenchmarks();
  RegisterKernelVariantBenchmarks();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(std::cout);
  benchmark::Shutdown();
  return 0;
}
