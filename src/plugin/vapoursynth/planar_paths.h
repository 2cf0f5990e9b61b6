// The colour-space paths of the VapourSynth plug-in, on planar frames: the
// statistics a source frame gives, and the output written from a decision.
// They are the AviSynth+ paths' own correction calls on the same samples:
// - YUV (4:2:0, 4:2:2 or 4:4:4, 8 bits): the YV12 path. Levels from luma,
//   the scene signature's U and V runs from the chroma planes at their own
//   size; luma through the level map, chroma through the chroma map.
// - RGB (8 bits per plane, planes R, G, B): the RGB32 path on the same
//   pixels. The statistics are taken from the pixels interleaved as BGRA,
//   exactly as that path reads them; each plane is written through the
//   level map, as the interleaved path writes B, G and R.
#ifndef LEVELWISE_PLUGIN_VAPOURSYNTH_PLANAR_PATHS_H
#define LEVELWISE_PLUGIN_VAPOURSYNTH_PLANAR_PATHS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "correction/filter_settings.h"
#include "correction/frame_correction.h"
#include "correction/frame_statistics.h"

namespace plugin::vs {

enum class PlanarLayout { Yuv, Rgb };

// One plane: its first row, the step between rows and its size in samples.
struct SourcePlane {
  const uint8_t* rows;
  ptrdiff_t stride;
  int width;
  int height;
};

struct OutputPlane {
  uint8_t* rows;
  ptrdiff_t stride;
  int width;
  int height;
};

using SourcePlanes = std::array<SourcePlane, 3>;
using OutputPlanes = std::array<OutputPlane, 3>;

correction::FrameStatistics PlanarStatistics(PlanarLayout layout, const SourcePlanes& source,
                                             correction::MeasureMode mode);

// The output of a frame: every plane through its map when the decision
// applies a correction, else copied. `min` and `max` are those the frame was
// decided with.
void WritePlanar(PlanarLayout layout, const SourcePlanes& source, const OutputPlanes& output,
                 const correction::CorrectionDecision& decision, int32_t min, int32_t max);

}  // namespace plugin::vs

#endif
