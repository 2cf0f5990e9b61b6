// statistics_once SET FORMAT P: the statistics of one 1920x1080 frame of
// gradients plus noise, FORMAT YV12 or RGB32, measured as P (max, average
// or median), with the kernel set named SET ("AVX2", "portable", as the
// table names them). A fixed amount of work, for counting the instructions
// the statistics take under callgrind (docs/speed.md), as in
//   valgrind --tool=callgrind --toggle-collect='*FrameStatisticsOnce*'
//   build/bench/statistics_once AVX2 RGB32 median
#include <cstdio>
#include <cstring>
#include <optional>

#include "avisynth.h"
#include "correction/filter_settings.h"
#include "correction/frame_statistics.h"
#include "correction/kernels.h"
#include "embedded_host/memory_clip.h"
#include "synthetic_frames.h"

using namespace correction;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const KernelSet* SetNamed(const char* name) {
  for (const KernelSet& set : KernelSets()) {
    if (std::strcmp(set.name, name) == 0) return &set;
  }
  return nullptr;
}

std::optional<MeasureMode> ModeNamed(const char* name) {
  for (int mode = 0; mode < 3; ++mode) {
    if (std::strcmp(kMeasureKeywords[mode], name) == 0) return static_cast<MeasureMode>(mode);
  }
  return std::nullopt;
}

// Out of line, so that callgrind counts from its entry to its return.
[[gnu::noinline]] FrameStatistics FrameStatisticsOnce(const embedded_host::FramePlanes& frame,
                                                      bool rgb32, MeasureMode mode,
                                                      const KernelSet& kernels) {
  if (rgb32) return RGB32Statistics(frame[0].data(), kWidth * 4, kWidth, kHeight, mode, kernels);
  FrameStatistics stats = LumaStatistics(frame[0].data(), kWidth, kWidth, kHeight, mode, kernels);
  AddChromaRuns(frame[1].data(), kWidth / 2, frame[2].data(), kWidth / 2, kWidth / 2, kHeight / 2,
                stats, kernels);
  return stats;
}

}  // namespace

int main(int argc, char** argv) {
  const KernelSet* kernels = argc == 4 ? SetNamed(argv[1]) : nullptr;
  const bool rgb32 = argc == 4 && std::strcmp(argv[2], "RGB32") == 0;
  const std::optional<MeasureMode> mode = argc == 4 ? ModeNamed(argv[3]) : std::nullopt;
  if (kernels == nullptr || !(rgb32 || std::strcmp(argv[2], "YV12") == 0) || !mode) {
    std::fprintf(stderr, "usage: statistics_once SET YV12|RGB32 max|average|median\n");
    return 2;
  }
  if (!kernels->runs_on(DetectCpuFeatures())) {
    std::fprintf(stderr, "this processor lacks the instruction set of %s\n", kernels->name);
    return 1;
  }
  VideoInfo vi{};
  vi.width = kWidth;
  vi.height = kHeight;
  vi.pixel_type = rgb32 ? VideoInfo::CS_BGR32 : VideoInfo::CS_YV12;
  const FrameStatistics stats =
      FrameStatisticsOnce(GradientFrames(vi, 1)[0], rgb32, *mode, *kernels);
  std::printf("black point %d, white point %d, measured level %d\n", stats.black_point,
              stats.white_point, stats.measured_level);
  return 0;
}
