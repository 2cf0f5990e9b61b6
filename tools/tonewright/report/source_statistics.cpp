#include "report/source_statistics.h"

namespace tonewright {

// The planes are read as the plug-in reads them: RGB32 as its one
// interleaved plane, YV12 luma first, then the chroma planes of width / 2 by
// height / 2.
correction::FrameStatistics SourceStatistics(const PVideoFrame& source, const VideoInfo& vi,
                                             correction::MeasureMode mode) {
  if (vi.IsRGB32()) {
    return correction::RGB32Statistics(source->GetReadPtr(DEFAULT_PLANE),
                                       source->GetPitch(DEFAULT_PLANE), vi.width, vi.height, mode);
  }
  correction::FrameStatistics stats = correction::LumaStatistics(
      source->GetReadPtr(PLANAR_Y), source->GetPitch(PLANAR_Y), vi.width, vi.height, mode);
  correction::AddChromaRuns(source->GetReadPtr(PLANAR_U), source->GetPitch(PLANAR_U),
                            source->GetReadPtr(PLANAR_V), source->GetPitch(PLANAR_V), vi.width / 2,
                            vi.height / 2, stats);
  return stats;
}

}  // namespace tonewright
