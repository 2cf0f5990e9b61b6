/*
 * Lists the benchmarked formats and derives their labels, pixel counts and VideoInfo.
 */
#include "frame_formats.h"

std::vector<BenchFormat> BenchmarkedFormats() {
  std::vector<BenchFormat> formats;
  // Six formats in all, ordered by size, with YV12 before RGB32 at each size.
  const int sizes[][2] = {{1280, 720}, {1920, 1080}, {3840, 2160}};
  for (const auto& size : sizes) {
    formats.push_back({"YV12", static_cast<int>(VideoInfo::CS_YV12), size[0], size[1]});
    formats.push_back({"RGB32", static_cast<int>(VideoInfo::CS_BGR32), size[0], size[1]});
  }
  return formats;
}

std::string FormatLabel(const BenchFormat& format) {
  return std::string(format.name) + "/" + std::to_string(format.width) + "x" +
         std::to_string(format.height);
}

double PixelCount(const BenchFormat& format) {
  return static_cast<double>(format.width) * format.height;
}

VideoInfo VideoInfoOf(const BenchFormat& format) {
  // Value-initialised, so every field not set below is zero; the frame rate is fixed at 25/1.
  VideoInfo vi{};
  vi.width = format.width;
  vi.height = format.height;
  vi.fps_numerator = 25;
  vi.fps_denominator = 1;
  vi.pixel_type = format.pixel_type;
  return vi;
}
