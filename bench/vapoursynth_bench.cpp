// The VapourSynth plug-in through the test core (vs_core), YUV420P8 at
// 1920x1080 on the benchmarks' YV12 content:
// - a linear pass, one frame requested at a time and waited for, as the
//   AviSynth+ plug-in's request per frame is measured (summary: the ratio),
//   and the same at 10 and 16 bits, each level L of the content a code of
//   L * s to L * s + s - 1 (summary: the ratio to 8 bits);
// - a seek to the middle of a 1,000-frame scene: a fresh filter asked for
//   frame 500 first, which decides every frame before it. The scene is one
//   frame of that content repeated (the benchmarks' frames differ enough
//   from each other to start scenes of their own);
// - the threads sweep: frames in order with several requested at once, as
//   a script's output asks for them, on 1, 2 and 4 worker threads, beside
//   one-pass table maps over the same source (table_map_filter.h): the
//   yardstick through a plain loop, and one through the correction's own
//   map kernel, which is Levelwise's output pass without the statistics.
// The source serves frames made up front by reference, so the source costs
// nothing in either, as the embedded host's memory clip costs nothing.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "VapourSynth4.h"
#include "bench_registration.h"
#include "correction/kernels.h"
#include "speed_summary.h"
#include "synthetic_frames.h"
#include "table_map_filter.h"
#include "vs_core/test_core.h"

namespace {

constexpr int kSceneFrames = 1000;
constexpr int kSeekTarget = 500;

struct Source {
  std::vector<const VSFrame*> frames;  // frame n is frames[n % size]
  std::atomic<int64_t> requests{0};
};

const VSFrame* VS_CC SourceGetFrame(int n, int, void* data, void**, VSFrameContext*, VSCore*,
                                    const VSAPI* vsapi) {
  auto* source = static_cast<Source*>(data);
  source->requests.fetch_add(1, std::memory_order_relaxed);
  return vsapi->addFrameRef(source->frames[static_cast<size_t>(n) % source->frames.size()]);
}

void VS_CC SourceFree(void* data, VSCore*, const VSAPI* vsapi) {
  auto* source = static_cast<Source*>(data);
  for (const VSFrame* frame : source->frames)
    vsapi->freeFrame(frame);
  delete source;
}

// The YUV 4:2:0 format of `bits`.
uint32_t Yuv420Of(int bits) {
  return bits == 8 ? pfYUV420P8 : bits == 10 ? pfYUV420P10 : pfYUV420P16;
}

// A core with the plug-in loaded, and a source of YV12 content as YUV 4:2:0
// of `bits`.
class VapourSynthPath {
 public:
  explicit VapourSynthPath(const BenchFormat& format, int bits = 8, int threads = 1)
      : vsapi_(getVapourSynthAPI(VS_MAKE_VERSION(4, 0))),
        core_(vsapi_->createCore(0)),
        format_id_(Yuv420Of(bits)) {
    vsapi_->setThreadCount(threads, core_);
    VSMap* args = vsapi_->createMap();
    vsapi_->mapSetData(args, "path", LEVELWISE_VS_PLUGIN_PATH, -1, dtUtf8, maReplace);
    Check(vsapi_->invoke(vsapi_->getPluginByNamespace("std", core_), "LoadPlugin", args));
    vsapi_->freeMap(args);
    const VideoInfo vi = VideoInfoOf(format);
    const int bytes_per_sample = bits > 8 ? 2 : 1;
    for (const auto& planes : GradientFrames(vi, DistinctFrameCount(vi, bytes_per_sample)))
      frames_.push_back(FrameOf(planes, format));
  }
  ~VapourSynthPath() {
    for (const VSFrame* frame : frames_)
      vsapi_->freeFrame(frame);
    vsapi_->freeCore(core_);
  }

  // A fresh filter over a fresh source of `frame_count` frames, cycling
  // through the content or repeating its first frame; the source's request
  // count is kept in `source`.
  VSNode* Filter(int frame_count, bool one_scene, Source*& source) {
    VSMap* args = vsapi_->createMap();
    vsapi_->mapConsumeNode(args, "clip", SourceNode(frame_count, one_scene, source), maReplace);
    VSMap* result =
        vsapi_->invoke(vsapi_->getPluginByNamespace("levelwise", core_), "Levelwise", args);
    vsapi_->freeMap(args);
    int error = 0;
    VSNode* filter = Check(result) ? vsapi_->mapGetNode(result, "clip", 0, &error) : nullptr;
    vsapi_->freeMap(result);
    return filter;
  }

  // A table map over a fresh source cycling through the content.
  VSNode* TableMap(int frame_count, correction::MapKernel map_rows, Source*& source) {
    VSNode* node = SourceNode(frame_count, false, source);
    VSNode* map = TableMapFilter(node, map_rows, core_, vsapi_);
    vsapi_->freeNode(node);
    if (!map) throw std::runtime_error("the core refused the table map");
    return map;
  }

  const VSFrame* Frame(int n, VSNode* node) {
    char error[512] = "";
    const VSFrame* frame = vsapi_->getFrame(n, node, error, sizeof error);
    if (!frame) throw std::runtime_error(error);
    return frame;
  }

  int64_t IntProperty(const VSFrame* frame, const char* key) const {
    int error = 0;
    return vsapi_->mapGetInt(vsapi_->getFramePropertiesRO(frame), key, 0, &error);
  }

  const VSAPI* vsapi() const { return vsapi_; }

 private:
  bool Check(VSMap* result) {
    if (const char* error = vsapi_->mapGetError(result)) throw std::runtime_error(error);
    return true;
  }

  VSNode* SourceNode(int frame_count, bool one_scene, Source*& source) {
    source = new Source;
    for (const VSFrame* frame : frames_) {
      source->frames.push_back(vsapi_->addFrameRef(frame));
      if (one_scene) break;
    }
    VSVideoInfo vi{};
    vsapi_->getVideoFormatByID(&vi.format, format_id_, core_);
    vi.fpsNum = 25;
    vi.fpsDen = 1;
    vi.width = width_;
    vi.height = height_;
    vi.numFrames = frame_count;
    return vsapi_->createVideoFilter2("BenchSource", &vi, SourceGetFrame, SourceFree, fmParallel,
                                      nullptr, 0, source, core_);
  }

  const VSFrame* FrameOf(const embedded_host::FramePlanes& planes, const BenchFormat& format) {
    width_ = format.width;
    height_ = format.height;
    VSVideoFormat yuv{};
    vsapi_->getVideoFormatByID(&yuv, format_id_, core_);
    VSFrame* frame = vsapi_->newVideoFrame(&yuv, width_, height_, nullptr, core_);
    const int shift = yuv.bitsPerSample - 8;
    for (int p = 0; p < 3; ++p) {
      const int width = vsapi_->getFrameWidth(frame, p);
      uint8_t* rows = vsapi_->getWritePtr(frame, p);
      const ptrdiff_t stride = vsapi_->getStride(frame, p);
      for (int y = 0; y < vsapi_->getFrameHeight(frame, p); ++y) {
        const uint8_t* levels = planes[p].data() + static_cast<size_t>(y) * width;
        if (shift == 0) {
          std::memcpy(rows + y * stride, levels, width);
          continue;
        }
        // The low bits vary from sample to sample, as in real footage.
        auto* samples = reinterpret_cast<uint16_t*>(rows + y * stride);
        for (int x = 0; x < width; ++x) {
          const unsigned low = (static_cast<unsigned>(x) * 2654435761u + y) >> (32 - shift);
          samples[x] = static_cast<uint16_t>(levels[x] << shift | low);
        }
      }
    }
    return frame;
  }

  const VSAPI* vsapi_;
  VSCore* core_;
  uint32_t format_id_;
  int width_ = 0;
  int height_ = 0;
  std::vector<const VSFrame*> frames_;
};

void Report(benchmark::State& state, const BenchFormat& format) {
  state.counters["ns/px"] =
      benchmark::Counter(PixelCount(format), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

// Frames in order, one at a time, as long as the benchmark runs: the memo
// grows by a few bytes per frame, the source repeats its content.
void LinearPassAt(benchmark::State& state, const BenchFormat& format, int bits) {
  VapourSynthPath path(format, bits);
  Source* source = nullptr;
  VSNode* filter = path.Filter(1 << 30, false, source);
  int n = 0;
  for (auto _ : state) {
    const VSFrame* frame = path.Frame(n++, filter);
    benchmark::DoNotOptimize(frame);
    path.vsapi()->freeFrame(frame);
  }
  state.SetLabel(std::to_string(source->requests.load()) + " source requests for " +
                 std::to_string(n) + " frames");
  path.vsapi()->freeNode(filter);
  Report(state, format);
}

void LinearPass(benchmark::State& state, const BenchFormat& format) {
  LinearPassAt(state, format, 8);
}

void LinearPass10(benchmark::State& state, const BenchFormat& format) {
  LinearPassAt(state, format, 10);
}

void LinearPass16(benchmark::State& state, const BenchFormat& format) {
  LinearPassAt(state, format, 16);
}

// A fresh filter per iteration, made while the clock is stopped.
void SeekIntoScene(benchmark::State& state, const BenchFormat& format) {
  VapourSynthPath path(format);
  int64_t walked = 0;
  int64_t scene_changes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Source* source = nullptr;
    VSNode* filter = path.Filter(kSceneFrames, true, source);
    state.ResumeTiming();
    const VSFrame* frame = path.Frame(kSeekTarget, filter);
    state.PauseTiming();
    walked = source->requests.load();
    scene_changes += path.IntProperty(frame, "LevelwiseSceneChange");
    path.vsapi()->freeFrame(frame);
    path.vsapi()->freeNode(filter);
    state.ResumeTiming();
  }
  // Frame 500 was not a scene start, and the walk went back to frame 0: one
  // source request per frame before it, and one for the frame written.
  state.SetLabel(std::to_string(walked) + " source requests, " + std::to_string(scene_changes) +
                 " scene changes at the target");
}

// Frames 0, 1, 2, ... of a node with a fixed number of requests outstanding,
// as a script's output asks for them: each step waits for the oldest
// request and makes the next.
class FramesInFlight {
 public:
  FramesInFlight(VSNode* node, const VSAPI* vsapi) : node_(node), vsapi_(vsapi) {
    for (int n = 0; n < kFramesInFlight; ++n)
      Request(n);
  }
  ~FramesInFlight() {
    while (next_done_ < next_requested_)
      vsapi_->freeFrame(Collect().frame);
  }
  FramesInFlight(const FramesInFlight&) = delete;
  FramesInFlight& operator=(const FramesInFlight&) = delete;

  void Step() {
    const Slot done = Collect();
    if (!done.frame) throw std::runtime_error(done.error);
    vsapi_->freeFrame(done.frame);
    Request(next_requested_);
  }

 private:
  struct Slot {
    const VSFrame* frame = nullptr;
    bool done = false;
    std::string error;
  };

  static void VS_CC Done(void* data, const VSFrame* frame, int n, VSNode*, const char* error) {
    auto& self = *static_cast<FramesInFlight*>(data);
    const std::lock_guard<std::mutex> lock(self.mutex_);
    Slot& slot = self.slots_[n % kFramesInFlight];
    slot = {frame, true, error ? error : ""};
    self.changed_.notify_all();
  }

  void Request(int n) {
    ++next_requested_;
    vsapi_->getFrameAsync(n, node_, Done, this);
  }

  // The oldest request's result, once it is in.
  Slot Collect() {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = slots_[next_done_++ % kFramesInFlight];
    changed_.wait(lock, [&slot] { return slot.done; });
    return std::exchange(slot, Slot{});
  }

  VSNode* node_;
  const VSAPI* vsapi_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Slot slots_[kFramesInFlight];
  int next_requested_ = 0;
  int next_done_ = 0;
};

// What the process has used so far: processor time of all its threads, and
// page faults.
struct ProcessUsage {
  double processor_ms;
  int64_t page_faults;
};

ProcessUsage UsageSoFar() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_minflt};
}

// One frame per iteration, `kFramesInFlight` requested at once. The label
// counts per frame the source's requests, the processor time of all threads
// (on a shared machine, the work done whether or not processors were free
// to do it at once) and the page faults.
void InFlight(benchmark::State& state, VapourSynthPath& path, VSNode* node, const Source& source) {
  int64_t frames = 0;
  ProcessUsage before{};
  ProcessUsage after{};
  {
    FramesInFlight in_flight(node, path.vsapi());
    before = UsageSoFar();
    for (auto _ : state) {
      in_flight.Step();
      ++frames;
    }
    after = UsageSoFar();
  }
  char label[128];
  std::snprintf(label, sizeof label,
                "%.3f source requests, %.3f ms processor time, %.1f page faults per frame",
                static_cast<double>(source.requests.load()) / frames,
                (after.processor_ms - before.processor_ms) / frames,
                static_cast<double>(after.page_faults - before.page_faults) / frames);
  state.SetLabel(label);
  path.vsapi()->freeNode(node);
}

void LevelwiseInFlight(benchmark::State& state, const BenchFormat& format, int threads) {
  VapourSynthPath path(format, 8, threads);
  Source* source = nullptr;
  VSNode* filter = path.Filter(1 << 30, false, source);
  InFlight(state, path, filter, *source);
  Report(state, format);
}

void MapInFlight(benchmark::State& state, const BenchFormat& format, int threads,
                 correction::MapKernel map_rows) {
  VapourSynthPath path(format, 8, threads);
  Source* source = nullptr;
  VSNode* map = path.TableMap(1 << 30, map_rows, source);
  InFlight(state, path, map, *source);
  Report(state, format);
}

void TableMapInFlight(benchmark::State& state, const BenchFormat& format, int threads) {
  MapInFlight(state, format, threads, MapRowsPlain);
}

void KernelMapInFlight(benchmark::State& state, const BenchFormat& format, int threads) {
  MapInFlight(state, format, threads, correction::SelectedKernels().map_plane);
}

}  // namespace

void RegisterVapourSynthBenchmarks() {
  for (const BenchFormat& format : BenchmarkedFormats()) {
    if (std::string(format.name) != "YV12" || format.width != 1920) continue;
    RegisterFrameBenchmark(Measure::kVapourSynthLinear, format, LinearPass);
    RegisterFrameBenchmark(Measure::kVapourSynthLinear10, format, LinearPass10);
    RegisterFrameBenchmark(Measure::kVapourSynthLinear16, format, LinearPass16);
    RegisterFrameBenchmark(Measure::kVapourSynthSeek, format, SeekIntoScene);
    for (const int threads : kSweptThreads) {
      RegisterThreadsBenchmark(Measure::kVapourSynthInFlight, format, threads, LevelwiseInFlight);
      RegisterThreadsBenchmark(Measure::kTableMapInFlight, format, threads, TableMapInFlight);
      RegisterThreadsBenchmark(Measure::kKernelMapInFlight, format, threads, KernelMapInFlight);
    }
  }
}
