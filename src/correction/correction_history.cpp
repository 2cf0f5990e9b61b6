/*
 * Copies a frame's scene signature and the black point and gain its decision used into the
 * history.
 */
#include "correction/correction_history.h"

#include "correction/correction_decision.h"

void RecordHistory(const SceneSignature& scene_signature, const CorrectionDecision& decision,
                   CorrectionHistory& history) {
  history.prev_signature = scene_signature;
  history.prev_black_point = decision.black_point_used;
  history.prev_gain = decision.gain;
}
