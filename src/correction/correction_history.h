#ifndef LEVELWISE_CORRECTION_CORRECTION_HISTORY_H
#define LEVELWISE_CORRECTION_CORRECTION_HISTORY_H

#include <cstdint>

#include "correction/levels.h"

struct CorrectionDecision;

// What the previous frame left behind for the scene test and the smoothing;
// a fresh filter starts from an empty signature, black point 0 and gain 1.0.
struct CorrectionHistory {
  SceneSignature prev_signature{};
  int32_t prev_black_point = 0;
  double prev_gain = 1.0;
};

// Stores the values this frame actually used, smoothed or not, so that the
// smoothing works as a moving average over the scene.
void RecordHistory(const SceneSignature& scene_signature, const CorrectionDecision& decision,
                   CorrectionHistory& history);

#endif
