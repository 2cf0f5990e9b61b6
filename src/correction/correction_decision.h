#ifndef LEVELWISE_CORRECTION_CORRECTION_DECISION_H
#define LEVELWISE_CORRECTION_CORRECTION_DECISION_H

#include <cstdint>

#include "correction/correction_history.h"
#include "correction/filter_settings.h"
#include "correction/frame_statistics.h"
#include "correction/levels.h"

// How one frame is written: through the level map from `black_point_used`
// with `gain`, or copied unchanged when `apply_correction` is false.
struct CorrectionDecision {
  bool apply_correction;
  int32_t black_point_used;
  double gain;
};

// Derives the frame's own gain from its levels and the target curve, then,
// while the scene signature stays close to the previous frame's, blends black
// point and gain with the previous ones by `dynamicity` percent.
CorrectionDecision DecideCorrection(const FrameStatistics& stats, const FilterSettings& settings,
                                    const TargetCurve& target_curve,
                                    const CorrectionHistory& history);

#endif
