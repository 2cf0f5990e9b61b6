#ifndef LEVELWISE_CORRECTION_MEASURE_MODE_H
#define LEVELWISE_CORRECTION_MEASURE_MODE_H

#include <cstdint>

// How a frame's level is measured, and so which gain rule applies to it.
enum class MeasureMode : int32_t { Max = 0, Average = 1, Median = 2 };

#endif
