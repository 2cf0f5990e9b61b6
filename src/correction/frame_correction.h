// The per-frame correction: from a frame's statistics to the black point and
// gain its output is written with, steady within a scene.
//
// The frame's own gain comes from its levels and the target curve: the
// measured level is sent towards the curve's target for it, and the range
// [black point, white point] stretched towards [min, max]. While the frame's
// coarse histogram stays within `scene` percent of the previous frame's, the
// black point and gain are blended with the ones the previous frame used,
// giving the new frame `dynamicity` percent; a scene change takes the frame's
// own values. Whatever was used is recorded for the next frame, so within a
// scene the values follow an exponential moving average.
#ifndef LEVELWISE_CORRECTION_FRAME_CORRECTION_H
#define LEVELWISE_CORRECTION_FRAME_CORRECTION_H

#include <cstdint>

#include "correction/filter_settings.h"
#include "correction/frame_statistics.h"
#include "correction/kernels.h"
#include "correction/levels.h"

namespace correction {

// How one frame is written: through the level map from `black_point_used`
// with `gain`, or copied unchanged when `apply_correction` is false.
// `scene_change` says the frame started a new scene, so its own values were
// taken rather than blended with the history; nothing in the output depends
// on it, it is there for those who report what the filter decided.
struct CorrectionDecision {
  bool apply_correction;
  int32_t black_point_used;
  double gain;
  bool scene_change = false;
};

// What the previous frame left behind for the scene test and the smoothing;
// a fresh filter starts from an empty signature, black point 0 and gain 1.0.
struct CorrectionHistory {
  SceneSignature prev_signature{};
  int32_t prev_black_point = 0;
  double prev_gain = 1.0;
};

CorrectionDecision DecideCorrection(const FrameStatistics& stats, const FilterSettings& settings,
                                    const TargetCurve& target_curve,
                                    const CorrectionHistory& history);

// Stores the values this frame actually used, smoothed or not.
void RecordHistory(const SceneSignature& scene_signature, const CorrectionDecision& decision,
                   CorrectionHistory& history);

// One filter's correction state: its settings, the target curve built from
// them, the kernel set chosen for the processor when the filter is made,
// and the history that links each frame to the one served before it.
// Frames must be handed over one at a time, in request order.
class FrameCorrection {
 public:
  explicit FrameCorrection(const FilterSettings& settings,
                           const KernelSet& kernels = SelectedKernels());

  // Decides this frame's correction, then records it as the history for the
  // next one. The output is written afterwards from the returned decision;
  // writing it reads nothing of the history, so recording first stores the
  // same values as recording after the frame is written.
  CorrectionDecision Next(const FrameStatistics& stats);

  const FilterSettings& settings() const { return settings_; }
  const TargetCurve& target_curve() const { return target_curve_; }
  const CorrectionHistory& history() const { return history_; }
  const KernelSet& kernels() const { return *kernels_; }

 private:
  FilterSettings settings_;
  const KernelSet* kernels_;
  TargetCurve target_curve_{};
  CorrectionHistory history_;
};

}  // namespace correction

#endif
