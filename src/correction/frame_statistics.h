#ifndef LEVELWISE_CORRECTION_FRAME_STATISTICS_H
#define LEVELWISE_CORRECTION_FRAME_STATISTICS_H

#include <cstdint>

#include "correction/filter_settings.h"
#include "correction/level_counting.h"
#include "correction/levels.h"

namespace correction {

// One frame's levels, as the correction decision sees them.
struct FrameStatistics {
  LevelCounts level_histogram;    // every counted sample; black and white point
  LevelCounts measure_histogram;  // one count per pixel at its measured value
  SceneSignature scene_signature;
  int32_t pixel_count;
  int32_t black_point;  // 256 when nothing was counted
  int32_t white_point;  // -1 when nothing was counted
  int32_t measured_level;
};

// Builds the statistics of an RGB32 frame from its working histograms: levels
// from all three channels, the measured level from each pixel's brightest one.
FrameStatistics FoldRGB32(const RGB32Counts& counts, int width, int height, MeasureMode mode);

// Builds the statistics of a YV12 frame: everything comes from luma, the
// chroma planes feed the scene signature alone.
FrameStatistics FoldYV12(const LevelCounts& luma, const LevelCounts& u, const LevelCounts& v,
                         int width, int height, MeasureMode mode);

// Fills black_point, white_point and measured_level from the histograms and
// pixel_count. measured_level always lies in 0..255 except in Max mode for an
// empty frame, where it is the white point -1.
void FindLevels(FrameStatistics& stats, MeasureMode mode);

}  // namespace correction

#endif
