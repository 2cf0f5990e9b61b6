// The benchmark families of levelwise_bench, registered in the order they run.
#ifndef LEVELWISE_BENCH_BENCH_REGISTRATION_H
#define LEVELWISE_BENCH_BENCH_REGISTRATION_H

// Host share, copy baseline and full request through the embedded host.
void RegisterFrameRequestBenchmarks();

// The VapourSynth plug-in through the test core: a linear pass and a seek.
void RegisterVapourSynthBenchmarks();

// Statistics, decision, maps and output, each on plain buffers.
void RegisterStageBenchmarks();

// Each kernel variant against the portable one.
void RegisterKernelVariantBenchmarks();

#endif
