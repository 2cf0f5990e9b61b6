// Each kernel variant on HD frames of gradients plus noise: the byte-table
// kernels and the frame statistics per instruction set (the statistics in
// each measuring mode, since each asks for different work), and the
// portable level counting with and without banks on noisy and on flat
// content (where one bank stalls on its own stores).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench_registration.h"
#include "buffer_frame.h"
#include "correction/frame_statistics.h"
#include "correction/kernels.h"
#include "correction/level_counting.h"
#include "speed_summary.h"

using namespace correction;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

VideoInfo FrameInfo(int pixel_type) {
  VideoInfo vi{};
  vi.width = kWidth;
  vi.height = kHeight;
  vi.pixel_type = pixel_type;
  return vi;
}

const std::vector<BufferFrame>& Frames(int pixel_type) {
  static std::vector<BufferFrame> yv12 = GradientBufferFrames(FrameInfo(VideoInfo::CS_YV12));
  static std::vector<BufferFrame> rgb32 = GradientBufferFrames(FrameInfo(VideoInfo::CS_BGR32));
  return pixel_type == VideoInfo::CS_BGR32 ? rgb32 : yv12;
}

// One level everywhere: every sample repeats the one before it.
const std::vector<BufferFrame>& FlatFrames(int pixel_type) {
  static std::vector<BufferFrame> yv12;
  static std::vector<BufferFrame> rgb32;
  std::vector<BufferFrame>& frames = pixel_type == VideoInfo::CS_BGR32 ? rgb32 : yv12;
  if (frames.empty()) {
    frames.emplace_back(FrameInfo(pixel_type));
    const BufferPlane& p = frames[0].plane(0);
    std::memset(p.first_row, 128, static_cast<size_t>(p.pitch) * p.height);
  }
  return frames;
}

ByteMap InvertingMap() {
  ByteMap map{};
  for (int v = 0; v < kLevelCount; ++v)
    map[v] = static_cast<uint8_t>(255 - v);
  return map;
}

void PerPixel(benchmark::State& state) {
  state.counters["ns/px"] =
      benchmark::Counter(double{kWidth} * kHeight, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void MapFrames(benchmark::State& state, MapKernel kernel, int pixel_type, bool runs_here) {
  if (!runs_here) {
    state.SkipWithError("this processor lacks the instruction set");
    return;
  }
  const std::vector<BufferFrame>& frames = Frames(pixel_type);
  const BufferFrame output(FrameInfo(pixel_type));
  const ByteMap map = InvertingMap();
  const int width = pixel_type == VideoInfo::CS_BGR32 ? kWidth : frames[0].plane(0).row_bytes;
  size_t n = 0;
  for (auto _ : state) {
    const BufferPlane& s = frames[n].plane(0);
    const BufferPlane& d = output.plane(0);
    kernel(s.first_row, s.pitch, d.first_row, d.pitch, width, s.height, map.data());
    benchmark::ClobberMemory();
    n = (n + 1) % frames.size();
  }
  PerPixel(state);
}

// The whole statistics stage of one frame with one kernel set, the frame
// read again and again from the cache: the work of the kernels alone, apart
// from the memory system (the statistics stage of the stages shows it with
// frames that come from memory).
void GatherStatistics(benchmark::State& state, const KernelSet* set, int pixel_type,
                      MeasureMode mode, bool runs_here) {
  if (!runs_here) {
    state.SkipWithError("this processor lacks the instruction set");
    return;
  }
  const BufferFrame& frame = Frames(pixel_type)[0];
  const BenchFormat format{pixel_type == VideoInfo::CS_BGR32 ? "RGB32" : "YV12", pixel_type, kWidth,
                           kHeight};
  for (auto _ : state) {
    FrameStatistics stats = StatisticsOf(frame, format, mode, *set);
    benchmark::DoNotOptimize(stats);
  }
  PerPixel(state);
}

// The plain count: one bank, one sample after another.
void CountPlaneOneBank(const BufferPlane& p, LevelCounts& counts) {
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = p.first_row + y * p.pitch;
    for (int x = 0; x < p.row_bytes; ++x)
      ++counts[row[x]];
  }
}

void CountRGB32OneBank(const BufferPlane& p, RGB32Counts& counts) {
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* pixel = p.first_row + y * p.pitch;
    for (int x = 0; x < kWidth; ++x, pixel += 4) {
      ++counts.blue[pixel[0]];
      ++counts.green[pixel[1]];
      ++counts.red[pixel[2]];
      ++counts.measure[std::max({pixel[0], pixel[1], pixel[2]})];
    }
  }
}

void CountFrames(benchmark::State& state, const std::vector<BufferFrame>& frames, bool rgb32,
                 bool banked) {
  size_t n = 0;
  for (auto _ : state) {
    const BufferPlane& p = frames[n].plane(0);
    RGB32Counts counts{};
    if (rgb32 && banked) CountRGB32(p.first_row, p.pitch, kWidth, p.height, counts);
    if (rgb32 && !banked) CountRGB32OneBank(p, counts);
    if (!rgb32 && banked) CountPlane(p.first_row, p.pitch, p.row_bytes, p.height, counts.blue);
    if (!rgb32 && !banked) CountPlaneOneBank(p, counts.blue);
    benchmark::DoNotOptimize(counts);
    n = (n + 1) % frames.size();
  }
  PerPixel(state);
}

void RegisterCounting(const char* kernel, int pixel_type) {
  const bool rgb32 = pixel_type == VideoInfo::CS_BGR32;
  for (const bool flat : {false, true}) {
    for (const bool banked : {true, false}) {
      const std::string name = std::string("kernel/") + kernel + "/" +
                               (banked ? "banked" : "one_bank") + "/" +
                               (flat ? "flat" : "gradient");
      benchmark::RegisterBenchmark(
          name.c_str(),
          [=](benchmark::State& state) {
            CountFrames(state, flat ? FlatFrames(pixel_type) : Frames(pixel_type), rgb32, banked);
          })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime()
          ->Apply(AddFastestStatistic);
    }
  }
}

}  // namespace

// Every set of the kernel table, under the name the reports use for it:
// "kernel/map_plane/AVX2", "kernel/map_rgb32/portable",
// "kernel/statistics/YV12/median/AVX-512 VBMI".
void RegisterKernelVariantBenchmarks() {
  const CpuFeatures cpu = DetectCpuFeatures();
  for (const KernelSet& set : KernelSets()) {
    for (const int pixel_type : {VideoInfo::CS_YV12, VideoInfo::CS_BGR32}) {
      for (const MeasureMode mode : kBenchmarkedModes) {
        const std::string name = StatisticsVariantName(
            pixel_type == VideoInfo::CS_BGR32 ? "RGB32" : "YV12", mode, set.name);
        // Processor time, not wall-clock time: the kernels only compute on
        // a frame in the cache, and on a shared machine the wall clock also
        // counts the time the process waits for a processor. Many short
        // repetitions (a frame takes well under a millisecond), so that the
        // fastest is one that other work on the machine left alone.
        benchmark::RegisterBenchmark(name.c_str(), GatherStatistics, &set, pixel_type, mode,
                                     set.runs_on(cpu))
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.05)
            ->Repetitions(20)
            ->Apply(AddFastestStatistic);
      }
    }
  }
  for (const KernelSet& set : KernelSets()) {
    const std::string suffix = std::string("/") + set.name;
    const bool runs_here = set.runs_on(cpu);
    benchmark::RegisterBenchmark(("kernel/map_plane" + suffix).c_str(), MapFrames, set.map_plane,
                                 VideoInfo::CS_YV12, runs_here)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Apply(AddFastestStatistic);
    benchmark::RegisterBenchmark(("kernel/map_rgb32" + suffix).c_str(), MapFrames, set.map_rgb32,
                                 VideoInfo::CS_BGR32, runs_here)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Apply(AddFastestStatistic);
  }
  RegisterCounting("count_plane", VideoInfo::CS_YV12);
  RegisterCounting("count_rgb32", VideoInfo::CS_BGR32);
}
