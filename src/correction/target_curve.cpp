#include "correction/target_curve.h"

#include <algorithm>

#include "correction/int32_arithmetic.h"

namespace correction {

namespace {

// Loop bounds are limited to the table; the entries inside it still use the
// unclamped `start` and `end` in their formulas.
int32_t ClampToTable(int32_t level) {
  return std::clamp<int32_t>(level, 0, kLevelCount);
}

// The knee's shape h(f) with h(0) = 0, h(1) = 1 and the configured end slopes.
// The operation order is fixed: results are truncated, so a regrouping could
// move an entry by one level.
double KneeShape(double f, double start_angle, double end_angle) {
  const double s = (start_angle + end_angle) - 2.0;
  const double q = ((end_angle - start_angle) - s * 3.0) * 0.5;
  double t = ((q * f) * f) + (((s * f) * f) * f);
  t = t + (start_angle * f);
  return t;
}

int32_t KneeEntry(const FilterSettings& settings, int32_t level) {
  const double f = static_cast<double>(WrappingSub(level, settings.start)) /
                   static_cast<double>(WrappingSub(settings.end, settings.start));
  const int32_t rise = WrappingSub(WrappingSub(settings.max, settings.min), settings.start);
  const int32_t base = WrappingAdd(settings.min, settings.start);
  double y = KneeShape(f, settings.start_angle, settings.end_angle) * static_cast<double>(rise);
  y = y + static_cast<double>(base);
  int32_t v = TruncateToInt32(y);
  // The lower bound is applied last, so it wins when max < min.
  if (v > settings.max) v = settings.max;
  if (v < settings.min) v = settings.min;
  return v;
}

}  // namespace

void BuildTargetCurve(const FilterSettings& settings, TargetCurve& target_curve) {
  const int32_t start = ClampToTable(settings.start);
  const int32_t end = ClampToTable(settings.end);
  for (int32_t i = 0; i < start; ++i)
    target_curve[i] = WrappingAdd(settings.min, i);
  if (settings.start < settings.end) {
    for (int32_t i = start; i < end; ++i)
      target_curve[i] = KneeEntry(settings, i);
  }
  // Runs last, so when start > end the flat top overwrites the straight segment.
  for (int32_t j = end; j < kLevelCount; ++j)
    target_curve[j] = settings.max;
}

}  // namespace correction
