// The per-frame sequence, written once for every host: the statistics of
// the source frame, the correction's decision, then the output written
// through the maps or copied.
//
// A frame's owner hands the sequence its planes stage by stage, through an
// access object (FrameAccess), so that a host that gives out plane pointers
// and pitches on request sees them asked for just before each pass needs
// them, in the order its own frame-access rules fix. Each stage is asked
// once per frame, in this order:
//   LevelSources()  the planes that give the levels (frame_planes.h);
//   ChromaSources() U and V, for a Yuv frame only, once the levels are read;
//   LevelTargets()  the level planes again with their output planes, once
//                   the frame is decided;
//   ChromaTargets() U and V again with theirs, once the level planes are
//                   written (Yuv only).
// A frame whose planes are all at hand has them served by PlainFrame.
#ifndef LEVELWISE_CORRECTION_FRAME_SEQUENCE_H
#define LEVELWISE_CORRECTION_FRAME_SEQUENCE_H

#include <concepts>

#include "correction/filter_settings.h"
#include "correction/frame_correction.h"
#include "correction/frame_output.h"
#include "correction/frame_planes.h"
#include "correction/frame_statistics.h"
#include "correction/kernels.h"

namespace correction {

template <class Access>
concept FrameAccess = requires(Access& access) {
  { access.LevelSources() } -> std::same_as<SourcePlanes>;
  { access.ChromaSources() } -> std::same_as<SourcePlanes>;
  { access.LevelTargets() } -> std::same_as<PlaneTargets>;
  { access.ChromaTargets() } -> std::same_as<PlaneTargets>;
};

// The first half of the sequence: what the decision needs of the frame.
template <FrameAccess Access>
FrameStatistics GatherStatistics(const FrameFormat& format, MeasureMode mode,
                                 const KernelSet& kernels, Access& access) {
  FrameStatistics stats = LevelStatistics(format, access.LevelSources(), mode, kernels);
  if (HasChroma(format)) AddChromaRuns(format, access.ChromaSources(), stats, kernels);
  return stats;
}

// The second half: the output frame, as the decision says.
template <FrameAccess Access>
void WriteFrame(const FrameFormat& format, const CorrectionDecision& decision,
                const FilterSettings& settings, const KernelSet& kernels, Access& access) {
  WriteLevelPlanes(format, access.LevelTargets(), decision, settings, kernels);
  if (HasChroma(format)) WriteChromaPlanes(format, access.ChromaTargets(), decision, kernels);
}

// What one frame gave: its statistics and the decision it was written with.
struct CorrectedFrame {
  FrameStatistics stats;
  CorrectionDecision decision;
};

// The whole sequence, for a filter that serves frames one at a time in
// request order: the history moves on by this frame.
template <FrameAccess Access>
CorrectedFrame CorrectFrame(FrameCorrection& correction, const FrameFormat& format,
                            Access& access) {
  const FilterSettings& settings = correction.settings();
  const KernelSet& kernels = correction.kernels();
  const FrameStatistics stats = GatherStatistics(format, settings.measure_mode, kernels, access);
  const CorrectionDecision decision = correction.Next(stats);
  WriteFrame(format, decision, settings, kernels, access);
  return {stats, decision};
}

// The stages over a frame whose planes are all at hand; `output` may be
// left out for the statistics alone.
struct PlainFrame {
  const FramePlanes& source;
  const OutputFramePlanes* output = nullptr;

  SourcePlanes LevelSources() const { return Sources(0, LevelPlaneCount(source.format)); }
  SourcePlanes ChromaSources() const { return Sources(1, 2); }
  PlaneTargets LevelTargets() const { return Targets(0, LevelPlaneCount(source.format)); }
  PlaneTargets ChromaTargets() const { return Targets(1, 2); }

 private:
  SourcePlanes Sources(int first, int count) const {
    SourcePlanes planes;
    for (int i = 0; i < count; ++i)
      planes.planes[i] = source.planes[first + i];
    planes.count = count;
    return planes;
  }
  PlaneTargets Targets(int first, int count) const {
    PlaneTargets targets;
    for (int i = 0; i < count; ++i) {
      targets.source[i] = source.planes[first + i];
      targets.output[i] = output->planes[first + i];
    }
    targets.count = count;
    return targets;
  }
};

}  // namespace correction

#endif
