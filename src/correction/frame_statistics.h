// A frame's statistics for the correction decision: black and white point,
// the measured level, and the coarse histogram that tells scenes apart. The
// kernels of a set (kernels.h) gather them in one pass over the samples, and
// a second pass over the measured samples for the median.
#ifndef LEVELWISE_CORRECTION_FRAME_STATISTICS_H
#define LEVELWISE_CORRECTION_FRAME_STATISTICS_H

#include <cstddef>
#include <cstdint>

#include "correction/filter_settings.h"
#include "correction/frame_planes.h"
#include "correction/kernels.h"
#include "correction/levels.h"

namespace correction {

// One frame's levels, as the correction decision sees them.
struct FrameStatistics {
  SceneSignature scene_signature;  // three runs of 32 bins: B, G, R or Y, U, V
  int32_t pixel_count;             // width * height wrapped to 32 bits, 0 if either is <= 0
  int32_t black_point;             // 256 when nothing was counted
  int32_t white_point;             // -1 when nothing was counted
  int32_t measured_level;
};

// YV12 in two steps, so that the luma plane is read before the chroma planes
// are asked for. Levels come from luma alone, and the luma run of the
// signature with them; the chroma planes (width / 2 by height / 2) then add
// the U and V runs.
FrameStatistics LumaStatistics(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                               MeasureMode mode, const KernelSet& kernels);
void AddChromaRuns(const uint8_t* u_first_row, ptrdiff_t u_pitch, const uint8_t* v_first_row,
                   ptrdiff_t v_pitch, int chroma_width, int chroma_height, FrameStatistics& stats,
                   const KernelSet& kernels);

// RGB32: levels over B, G and R (never A), the measured level from each
// pixel's brightest channel, and the B, G and R runs of the signature.
FrameStatistics RGB32Statistics(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                MeasureMode mode, const KernelSet& kernels);

// A frame's levels, and the signature runs of the planes that give them
// (frame_planes.h): Y's run for Yuv and Gray, the B, G and R runs for Rgb
// and Bgra. `planes` holds LevelPlaneCount(format) planes of one size.
// Samples deeper than 8 bits count at their 8-bit levels, v >> (bits - 8).
FrameStatistics LevelStatistics(const FrameFormat& format, const SourcePlanes& planes,
                                MeasureMode mode, const KernelSet& kernels);

// The U and V runs of a Yuv frame's signature, from `chroma`'s two planes.
void AddChromaRuns(const FrameFormat& format, const SourcePlanes& chroma, FrameStatistics& stats,
                   const KernelSet& kernels);

// The set that counts a frame of width x height pixels of
// `samples_per_pixel` counted samples each: `kernels` up to 2^31 - 1 samples,
// the portable set beyond, whose level counts wrap as the levels are defined.
const KernelSet& KernelsFor(int width, int height, int samples_per_pixel, const KernelSet& kernels);

// width * height wrapped to 32 bits; 0 when either is <= 0, since nothing is
// counted in a frame without rows or columns.
int32_t PixelCount(int width, int height);

// The mean of `pixel_count` measured values that add up to `sum`, truncated
// and limited to 0..255; 0 for no pixels. The sum is 64-bit, so the mean
// stays exact above 8,421,504 pixels, where a 32-bit sum could overflow.
int32_t AverageLevel(int64_t sum, int32_t pixel_count);

// The first level at which the running count of `levels` (256 counts)
// reaches pixel_count / 2, so for an even count the lower middle value and
// for one pixel level 0; 255 if the counts never get there.
int32_t MedianLevel(const int32_t* levels, int32_t pixel_count);

}  // namespace correction

#endif
