// levelwise_bench: the speed of the frame request and of its stages, with a
// summary of the ratios to the copy baselines at the end.
#include <benchmark/benchmark.h>

#include <iostream>

#include "bench_registration.h"
#include "speed_summary.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterFrameRequestBenchmarks();
  RegisterVapourSynthBenchmarks();
  RegisterStageBenchmarks();
  RegisterKernelVariantBenchmarks();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(std::cout);
  benchmark::Shutdown();
  return 0;
}
