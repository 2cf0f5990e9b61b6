#include "correction/frame_statistics.h"

#include <algorithm>

#include "correction/int32_arithmetic.h"

namespace correction {

namespace {

constexpr int kBinsPerRun = kSignatureBins / 3;

// Nothing is counted in a frame without rows or columns, so it has no pixels
// to average over either.
int32_t PixelCount(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return WrapToInt32(int64_t{width} * int64_t{height});
}

// Adds one channel's histogram into its run of coarse bins of eight levels.
void AddSignatureRun(const LevelCounts& counts, int run, SceneSignature& signature) {
  for (int level = 0; level < kLevelCount; ++level) {
    int32_t& bin = signature[run * kBinsPerRun + (level >> 3)];
    bin = WrappingAdd(bin, counts[level]);
  }
}

int32_t FindBlackPoint(const LevelCounts& histogram) {
  for (int32_t level = 0; level < kLevelCount; ++level) {
    if (histogram[level] != 0) return level;
  }
  return kLevelCount;
}

int32_t FindWhitePoint(const LevelCounts& histogram) {
  for (int32_t level = kLevelCount - 1; level >= 0; --level) {
    if (histogram[level] != 0) return level;
  }
  return -1;
}

// The sum is formed in 64 bits, so the mean stays exact for frames above
// 8,421,504 pixels, where a 32-bit sum of levels could overflow. The clamp only
// matters for histograms that disagree with pixel_count.
int32_t AverageLevel(const LevelCounts& histogram, int32_t pixel_count) {
  if (pixel_count == 0) return 0;
  int64_t sum = 0;
  for (int level = 0; level < kLevelCount; ++level) {
    sum += int64_t{level} * histogram[level];
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum / pixel_count, 0, kLevelCount - 1));
}

// The first level at which the running count reaches half the pixels, so for
// an even count the lower middle value and for one pixel always level 0.
// Histograms holding fewer pixels than that end the walk at the top level.
int32_t MedianLevel(const LevelCounts& histogram, int32_t pixel_count) {
  const int32_t half = pixel_count / 2;
  int32_t running = 0;
  for (int32_t level = 0; level < kLevelCount; ++level) {
    running = WrappingAdd(running, histogram[level]);
    if (running >= half) return level;
  }
  return kLevelCount - 1;
}

// Any mode other than Max and Median measures the average, as an unrecognised
// keyword does.
int32_t MeasureLevel(const FrameStatistics& stats, MeasureMode mode) {
  if (mode == MeasureMode::Max) return stats.white_point;
  if (mode == MeasureMode::Median) return MedianLevel(stats.measure_histogram, stats.pixel_count);
  return AverageLevel(stats.measure_histogram, stats.pixel_count);
}

}  // namespace

FrameStatistics FoldRGB32(const RGB32Counts& counts, int width, int height, MeasureMode mode) {
  FrameStatistics stats{};
  for (int level = 0; level < kLevelCount; ++level) {
    stats.level_histogram[level] =
        WrappingAdd(WrappingAdd(counts.blue[level], counts.green[level]), counts.red[level]);
  }
  stats.measure_histogram = counts.measure;
  AddSignatureRun(counts.blue, 0, stats.scene_signature);
  AddSignatureRun(counts.green, 1, stats.scene_signature);
  AddSignatureRun(counts.red, 2, stats.scene_signature);
  stats.pixel_count = PixelCount(width, height);
  FindLevels(stats, mode);
  return stats;
}

FrameStatistics FoldYV12(const LevelCounts& luma, const LevelCounts& u, const LevelCounts& v,
                         int width, int height, MeasureMode mode) {
  FrameStatistics stats{};
  stats.level_histogram = luma;
  stats.measure_histogram = luma;
  AddSignatureRun(luma, 0, stats.scene_signature);
  AddSignatureRun(u, 1, stats.scene_signature);
  AddSignatureRun(v, 2, stats.scene_signature);
  stats.pixel_count = PixelCount(width, height);
  FindLevels(stats, mode);
  return stats;
}

void FindLevels(FrameStatistics& stats, MeasureMode mode) {
  stats.black_point = FindBlackPoint(stats.level_histogram);
  stats.white_point = FindWhitePoint(stats.level_histogram);
  stats.measured_level = MeasureLevel(stats, mode);
}

}  // namespace correction
