#ifndef LEVELWISE_CORRECTION_TARGET_CURVE_H
#define LEVELWISE_CORRECTION_TARGET_CURVE_H

#include "correction/filter_settings.h"
#include "correction/levels.h"

namespace correction {

// Fills the target level for every input level: a straight segment below
// `start`, a cubic knee from `start` to `end` clamped to [min, max], and a flat
// top at `max`. Settings of any value only ever write entries 0..255.
void BuildTargetCurve(const FilterSettings& settings, TargetCurve& target_curve);

}  // namespace correction

#endif
