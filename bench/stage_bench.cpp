// Each stage of the frame request on its own, calling the kernels directly
// on plain buffers: statistics, decision, maps and output, and the row copy
// that the output stage is compared with.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_registration.h"
#include "buffer_frame.h"
#include "correction/frame_correction.h"
#include "correction/frame_statistics.h"
#include "correction/kernels.h"
#include "correction/level_map.h"
#include "speed_summary.h"

using namespace correction;

namespace {

bool IsRGB32(const BenchFormat& format) {
  return format.pixel_type == VideoInfo::CS_BGR32;
}

// The level map serves plane 0 of planar formats and all colour channels of RGB32; the chroma map
// serves planes 1 and 2.
struct Maps {
  ByteMap level;
  ByteMap chroma;
};

// Both maps depend only on the decision and the settings, so Output builds them once per frame
// before timing. The chroma map is built even for RGB32, where WriteOutput never reads it.
Maps BuildMaps(const CorrectionDecision& decision, const FilterSettings& settings) {
  return {BuildLevelMap(decision.black_point_used, decision.gain, settings.min, settings.max),
          BuildChromaMap(decision.gain)};
}

void WriteOutput(const BufferFrame& source, const BufferFrame& output, const BenchFormat& format,
                 const Maps& maps, const KernelSet& kernels) {
  // RGB32 is one packed plane mapped in a single call over width pixels. Every other format is
  // taken as exactly three planes, mapped by row bytes.
  if (IsRGB32(format)) {
    const BufferPlane& s = source.plane(0);
    const BufferPlane& d = output.plane(0);
    kernels.map_rgb32(s.first_row, s.pitch, d.first_row, d.pitch, format.width, format.height,
                      maps.level.data());
    return;
  }
  for (int i = 0; i < 3; ++i) {
    const BufferPlane& s = source.plane(i);
    const BufferPlane& d = output.plane(i);
    kernels.map_plane(s.first_row, s.pitch, d.first_row, d.pitch, s.row_bytes, s.height,
                      (i == 0 ? maps.level : maps.chroma).data());
  }
}

// Copies each plane with the same pitches and row widths that WriteOutput uses, so the copy and
// output timings differ by the table lookup.
void CopyFrame(const BufferFrame& source, const BufferFrame& output) {
  for (int i = 0; i < source.plane_count(); ++i) {
    const BufferPlane& s = source.plane(i);
    const BufferPlane& d = output.plane(i);
    CopyPlane(s.first_row, s.pitch, d.first_row, d.pitch, s.row_bytes, s.height);
  }
}

// Distinct frames, one output frame, and each frame's statistics and
// decision as a run through the frames in order makes them, with the kernel
// set chosen for this processor when the case is made.
struct StageCase {
  const KernelSet& kernels;
  BenchFormat format;
  std::vector<BufferFrame> frames;
  // A single output frame that every iteration of Output and Copy overwrites.
  BufferFrame output;
  FilterSettings settings;
  // Indexed like frames: stats[i] and decisions[i] belong to frames[i].
  std::vector<FrameStatistics> stats;
  std::vector<CorrectionDecision> decisions;
};

// Settings are default-constructed. One FrameCorrection is run through the frames in order, so
// each stored decision carries the state left by the frames before it.
std::unique_ptr<StageCase> MakeCase(const BenchFormat& format) {
  const VideoInfo vi = VideoInfoOf(format);
  auto c = std::unique_ptr<StageCase>(new StageCase{
      SelectedKernels(), format, GradientBufferFrames(vi), BufferFrame(vi), {}, {}, {}});
  FrameCorrection correction(c->settings, c->kernels);
  for (const BufferFrame& frame : c->frames) {
    c->stats.push_back(StatisticsOf(frame, format, c->settings.measure_mode, c->kernels));
    c->decisions.push_back(correction.Next(c->stats.back()));
  }
  return c;
}

const StageCase& CaseFor(const BenchFormat& format) {
  static std::unique_ptr<StageCase> current;
  // Only one case is kept, keyed by the format label. The old case is freed before the new one is
  // built, so two sets of frames are never held at once.
  if (!current || FormatLabel(current->format) != FormatLabel(format)) {
    current.reset();
    current = MakeCase(format);
  }
  return *current;
}

// With kIsIterationInvariantRate the pixel count is multiplied by the iterations and divided by
// the elapsed time, and kInvert turns that rate into time per pixel. A count of 2,073,600 at 1 ms
// per iteration gives about 0.48 ns per pixel.
void CountPixels(benchmark::State& state, const BenchFormat& format) {
  state.counters["ns/px"] =
      benchmark::Counter(PixelCount(format), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void Statistics(benchmark::State& state, const BenchFormat& format) {
  const StageCase& c = CaseFor(format);
  size_t n = 0;
  // Cycling through the distinct frames means each iteration reads a frame that is not already in
  // cache. DoNotOptimize keeps the call from being dropped.
  for (auto _ : state) {
    FrameStatistics stats = StatisticsOf(c.frames[n], format, c.settings.measure_mode, c.kernels);
    benchmark::DoNotOptimize(stats);
    n = (n + 1) % c.frames.size();
  }
  CountPixels(state, format);
}

void Decision(benchmark::State& state, const BenchFormat& format) {
  const StageCase& c = CaseFor(format);
  // Only correction.Next is timed, on statistics computed when the case was made. The correction
  // keeps its state across iterations, and the sequence wraps from the last frame back to the
  // first.
  FrameCorrection correction(c.settings, c.kernels);
  size_t n = 0;
  for (auto _ : state) {
    CorrectionDecision decision = correction.Next(c.stats[n]);
    benchmark::DoNotOptimize(decision);
    n = (n + 1) % c.stats.size();
  }
}

void MapsOnly(benchmark::State& state, const BenchFormat& format) {
  const StageCase& c = CaseFor(format);
  size_t n = 0;
  for (auto _ : state) {
    const CorrectionDecision& d = c.decisions[n];
    ByteMap level = BuildLevelMap(d.black_point_used, d.gain, c.settings.min, c.settings.max);
    benchmark::DoNotOptimize(level);
    // The chroma map is timed only for formats whose output reads it.
    if (!IsRGB32(format)) {
      ByteMap chroma = BuildChromaMap(d.gain);
      benchmark::DoNotOptimize(chroma);
    }
    n = (n + 1) % c.decisions.size();
  }
}

void Output(benchmark::State& state, const BenchFormat& format) {
  const StageCase& c = CaseFor(format);
  std::vector<Maps> maps;
  for (const CorrectionDecision& decision : c.decisions)
    maps.push_back(BuildMaps(decision, c.settings));
  size_t n = 0;
  // Only the table lookups and the writes are timed. ClobberMemory keeps the writes to the shared
  // output frame from being dropped.
  for (auto _ : state) {
    WriteOutput(c.frames[n], c.output, format, maps[n], c.kernels);
    benchmark::ClobberMemory();
    n = (n + 1) % c.frames.size();
  }
  CountPixels(state, format);
}

void Copy(benchmark::State& state, const BenchFormat& format) {
  const StageCase& c = CaseFor(format);
  size_t n = 0;
  for (auto _ : state) {
    CopyFrame(c.frames[n], c.output);
    benchmark::ClobberMemory();
    n = (n + 1) % c.frames.size();
  }
  CountPixels(state, format);
}

// The name comes from NameOf, so the summary reporter can match the result to its subject.
void Register(Measure measure, const BenchFormat& format,
              void (*body)(benchmark::State&, const BenchFormat&), benchmark::TimeUnit unit) {
  benchmark::RegisterBenchmark(NameOf({format, measure}).c_str(), body, format)
      ->Unit(unit)
      ->UseRealTime()
      ->Apply(AddFastestStatistic);
}

}  // namespace

void RegisterStageBenchmarks() {
  for (const BenchFormat& format : BenchmarkedFormats()) {
    Register(Measure::kStatistics, format, Statistics, benchmark::kMillisecond);
    // Statistics, copy and output are registered for every format. Decision and maps are
    // registered once per format, on its 1920-wide variant, under a subject whose width and height
    // are 0.
    if (format.width == 1920) {
      // Neither depends on the frame size; the statistics of HD frames stand in.
      const BenchFormat per_format{format.name, format.pixel_type, 0, 0};
      benchmark::RegisterBenchmark(NameOf({per_format, Measure::kDecision}).c_str(), Decision,
                                   format)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime()
          ->Apply(AddFastestStatistic);
      benchmark::RegisterBenchmark(NameOf({per_format, Measure::kMaps}).c_str(), MapsOnly, format)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime()
          ->Apply(AddFastestStatistic);
    }
    Register(Measure::kStageCopy, format, Copy, benchmark::kMillisecond);
    Register(Measure::kOutput, format, Output, benchmark::kMillisecond);
  }
}
