// The formats and sizes that the benchmarks measure.
#ifndef LEVELWISE_BENCH_FRAME_FORMATS_H
#define LEVELWISE_BENCH_FRAME_FORMATS_H

#include <string>
#include <vector>

#include "avisynth.h"

struct BenchFormat {
  const char* name;  // "YV12" or "RGB32"
  int pixel_type;
  int width;
  int height;
};

// YV12 and RGB32, each at 1280x720, 1920x1080 and 3840x2160.
std::vector<BenchFormat> BenchmarkedFormats();

// "YV12/1920x1080".
std::string FormatLabel(const BenchFormat& format);

// Luma samples for YV12, pixels for RGB32.
double PixelCount(const BenchFormat& format);

VideoInfo VideoInfoOf(const BenchFormat& format);

#endif
