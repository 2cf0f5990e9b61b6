#include "correction/frame_correction.h"

#include <algorithm>

#include "correction/int32_arithmetic.h"
#include "correction/target_curve.h"

namespace correction {

namespace {

// Measured levels from the statistics are always inside the table here; the clamp only
// keeps hand-made records from reading outside it.
int32_t TargetFor(const TargetCurve& target_curve, int32_t level) {
  return target_curve[std::clamp<int32_t>(level, 0, kLevelCount - 1)];
}

// Average and Median stretch the range onto [min, max], but never so far that
// the measured level would pass its target.
double CappedGain(const FrameStatistics& stats, const FilterSettings& settings, int32_t target) {
  const double range_gain = static_cast<double>(WrappingSub(settings.max, settings.min)) /
                            static_cast<double>(WrappingSub(stats.white_point, stats.black_point));
  double gain_cap = 1.0;
  if (stats.measured_level >= 1) {
    gain_cap = static_cast<double>(WrappingSub(target, settings.min)) /
               static_cast<double>(stats.measured_level);
  }
  return range_gain > gain_cap ? gain_cap : range_gain;
}

// Max mode takes the white point, which is the measured level, to its target.
double WhitePointGain(const FrameStatistics& stats, const FilterSettings& settings,
                      int32_t target) {
  return static_cast<double>(WrappingSub(target, settings.min)) /
         static_cast<double>(WrappingSub(stats.white_point, stats.black_point));
}

// The frame's own correction. A frame using one level only (or none) is not
// stretched, nor is one that already spans exactly [min, target].
CorrectionDecision FrameGain(const FrameStatistics& stats, const FilterSettings& settings,
                             const TargetCurve& target_curve) {
  CorrectionDecision decision{false, stats.black_point, 1.0};
  if (stats.white_point <= stats.black_point) return decision;
  const int32_t target = TargetFor(target_curve, stats.measured_level);
  if (stats.black_point == settings.min && stats.white_point == target) return decision;
  decision.gain = settings.measure_mode == MeasureMode::Max
                      ? WhitePointGain(stats, settings, target)
                      : CappedGain(stats, settings, target);
  decision.apply_correction = true;
  return decision;
}

// The percentage by which the coarse histogram moved is compared strictly, so
// a threshold of 0 or below never holds. An empty signature (a frame without
// pixels) always starts a new scene.
bool ContinuesScene(const SceneSignature& signature, const SceneSignature& prev_signature,
                    int32_t scene) {
  int32_t signature_change = 0;
  int32_t signature_total = 0;
  for (int bin = 0; bin < kSignatureBins; ++bin) {
    const int32_t difference = WrappingSub(signature[bin], prev_signature[bin]);
    signature_change = WrappingAdd(signature_change, WrappingAbs(difference));
    signature_total = WrappingAdd(signature_total, signature[bin]);
  }
  if (signature_total == 0) return false;
  const double scene_difference =
      (static_cast<double>(signature_change) / static_cast<double>(signature_total)) * 100.0;
  return static_cast<double>(scene) > scene_difference;
}

// Weights the frame's own values by `dynamicity` percent against the previous
// frame's. Within a scene the result is always applied, even when the frame
// alone would have been left as it is.
CorrectionDecision Smooth(const CorrectionDecision& own, int32_t black_point, int32_t dynamicity,
                          const CorrectionHistory& history) {
  const double weight = static_cast<double>(dynamicity) / 100.0;
  const double gain = (1.0 - weight) * history.prev_gain + weight * own.gain;
  const double black_point_used = static_cast<double>(history.prev_black_point) * (1.0 - weight) +
                                  static_cast<double>(black_point) * weight;
  return CorrectionDecision{true, TruncateToInt32(black_point_used), gain};
}

}  // namespace

CorrectionDecision DecideCorrection(const FrameStatistics& stats, const FilterSettings& settings,
                                    const TargetCurve& target_curve,
                                    const CorrectionHistory& history) {
  CorrectionDecision own = FrameGain(stats, settings, target_curve);
  if (!ContinuesScene(stats.scene_signature, history.prev_signature, settings.scene)) {
    own.scene_change = true;
    return own;
  }
  return Smooth(own, stats.black_point, settings.dynamicity, history);
}

void RecordHistory(const SceneSignature& scene_signature, const CorrectionDecision& decision,
                   CorrectionHistory& history) {
  history.prev_signature = scene_signature;
  history.prev_black_point = decision.black_point_used;
  history.prev_gain = decision.gain;
}

FrameCorrection::FrameCorrection(const FilterSettings& settings, const KernelSet& kernels)
    : settings_(settings), kernels_(&kernels) {
  BuildTargetCurve(settings_, target_curve_);
}

CorrectionDecision FrameCorrection::Next(const FrameStatistics& stats) {
  const CorrectionDecision decision = DecideCorrection(stats, settings_, target_curve_, history_);
  RecordHistory(stats.scene_signature, decision, history_);
  return decision;
}

}  // namespace correction
