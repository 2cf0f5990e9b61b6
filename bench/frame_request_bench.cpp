// The filter's full frame request through the embedded host, beside two
// baselines through the same host: a plain copying filter (source frame, new
// frame, row copies), and the host's share that both include (source frame
// and new frame, nothing written).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench_host.h"
#include "bench_registration.h"
#include "embedded_host/frames.h"
#include "speed_summary.h"
#include "synthetic_frames.h"

using embedded_host::GeometryOf;
using embedded_host::kPlaneSelectors;
using embedded_host::PlaneGeometry;

namespace {

struct RequestCase {
  BenchFormat format;
  VideoInfo vi;
  int frame_count;
  PClip source;
  PClip filter;
  int mapped_frames;  // distinct frames whose output differs from the source
};

bool SameRows(const PVideoFrame& a, const PVideoFrame& b, const VideoInfo& vi) {
  const PlaneGeometry geometry = GeometryOf(vi);
  for (int i = 0; i < geometry.plane_count; ++i) {
    const int plane = kPlaneSelectors[i];
    for (int y = 0; y < geometry.height[i]; ++y) {
      const BYTE* row_a = a->GetReadPtr(plane) + static_cast<ptrdiff_t>(y) * a->GetPitch(plane);
      const BYTE* row_b = b->GetReadPtr(plane) + static_cast<ptrdiff_t>(y) * b->GetPitch(plane);
      if (std::memcmp(row_a, row_b, static_cast<size_t>(geometry.row_size[i])) != 0) return false;
    }
  }
  return true;
}

// Asks for every distinct frame once: the requests measured later should all
// take the mapped path, and this shows whether they do.
int CountMappedFrames(const RequestCase& c) {
  int mapped = 0;
  for (int n = 0; n < c.frame_count; ++n) {
    const PVideoFrame source = c.source->GetFrame(n, &Host().env);
    const PVideoFrame output = c.filter->GetFrame(n, &Host().env);
    if (!SameRows(source, output, c.vi)) ++mapped;
  }
  return mapped;
}

std::unique_ptr<RequestCase> MakeCase(const BenchFormat& format) {
  auto c = std::make_unique<RequestCase>();
  c->format = format;
  c->vi = VideoInfoOf(format);
  c->frame_count = DistinctFrameCount(c->vi);
  c->source = PClip(new embedded_host::MemoryClip(c->vi, GradientFrames(c->vi, c->frame_count)));
  c->filter = Host().env.Call("Levelwise", {AVSValue(c->source)}).AsClip();
  c->mapped_frames = CountMappedFrames(*c);
  return c;
}

// One case at a time: the benchmarks of a format and size run one after
// another, and the largest content takes well over 100 MB.
const RequestCase& CaseFor(const BenchFormat& format) {
  Host();  // made before the clips below, so it outlives them
  static std::unique_ptr<RequestCase> current;
  if (!current || FormatLabel(current->format) != FormatLabel(format)) {
    current.reset();
    current = MakeCase(format);
  }
  return *current;
}

void CopyRows(const PVideoFrame& source, const PVideoFrame& output, const VideoInfo& vi) {
  const PlaneGeometry geometry = GeometryOf(vi);
  for (int i = 0; i < geometry.plane_count; ++i) {
    const int plane = kPlaneSelectors[i];
    const BYTE* from = source->GetReadPtr(plane);
    BYTE* to = output->GetWritePtr(plane);
    const ptrdiff_t from_pitch = source->GetPitch(plane);
    const ptrdiff_t to_pitch = output->GetPitch(plane);
    for (int y = 0; y < geometry.height[i]; ++y)
      std::memcpy(to + y * to_pitch, from + y * from_pitch,
                  static_cast<size_t>(geometry.row_size[i]));
  }
}

void Report(benchmark::State& state, const RequestCase& c) {
  state.counters["ns/px"] =
      benchmark::Counter(PixelCount(c.format), benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
  state.SetLabel(std::to_string(c.frame_count) + " frames, " + std::to_string(c.mapped_frames) +
                 " mapped");
}

void HostShare(benchmark::State& state, const BenchFormat& format) {
  const RequestCase& c = CaseFor(format);
  int n = 0;
  for (auto _ : state) {
    const PVideoFrame source = c.source->GetFrame(n, &Host().env);
    PVideoFrame output = Host().env.NewVideoFrame(c.vi, 64);
    benchmark::DoNotOptimize(output);
    n = (n + 1) % c.frame_count;
  }
  Report(state, c);
}

void CopyThroughHost(benchmark::State& state, const BenchFormat& format) {
  const RequestCase& c = CaseFor(format);
  int n = 0;
  for (auto _ : state) {
    const PVideoFrame source = c.source->GetFrame(n, &Host().env);
    PVideoFrame output = Host().env.NewVideoFrame(c.vi, 64);
    CopyRows(source, output, c.vi);
    benchmark::DoNotOptimize(output);
    n = (n + 1) % c.frame_count;
  }
  Report(state, c);
}

void RequestFrame(benchmark::State& state, const BenchFormat& format) {
  const RequestCase& c = CaseFor(format);
  int n = 0;
  for (auto _ : state) {
    PVideoFrame output = c.filter->GetFrame(n, &Host().env);
    benchmark::DoNotOptimize(output);
    n = (n + 1) % c.frame_count;
  }
  Report(state, c);
}

}  // namespace

void RegisterFrameRequestBenchmarks() {
  for (const BenchFormat& format : BenchmarkedFormats()) {
    RegisterFrameBenchmark(Measure::kHostShare, format, HostShare);
    RegisterFrameBenchmark(Measure::kCopyBaseline, format, CopyThroughHost);
    RegisterFrameBenchmark(Measure::kRequest, format, RequestFrame);
  }
}
