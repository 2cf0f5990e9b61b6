#ifndef LEVELWISE_CORRECTION_FILTER_SETTINGS_H
#define LEVELWISE_CORRECTION_FILTER_SETTINGS_H

#include <cstdint>

#include "correction/measure_mode.h"

// The script arguments as delivered, without any range check. The angle
// defaults are single-precision values widened to double, as the host hands
// them over.
struct FilterSettings {
  int32_t min = 0;
  int32_t max = 255;
  int32_t dynamicity = 5;
  int32_t scene = 20;
  int32_t end = 153;
  int32_t start = 0;
  double start_angle = double(0.14f);
  double end_angle = double(0.02f);
  MeasureMode measure_mode = MeasureMode::Max;
};

#endif
