/*
 * Looks up stream tags ignoring case and gives, per filter layout, the plane count and each
 * plane's row bytes and rows.
 */
#include "media/video_info.h"

#include <strings.h>

namespace media {

std::string VideoInfo::Tag(const std::string& key) const {
  for (const auto& [name, value] : tags) {
    // First match wins; no match returns an empty string.
    if (strcasecmp(name.c_str(), key.c_str()) == 0) return value;
  }
  return "";
}

int PlaneCount(FilterFormat format) {
  using Family = FilterFormat::Family;
  return format.family == Family::Bgra || format.family == Family::Gray ? 1 : 3;
}

PlaneShape ShapeOf(FilterFormat format, int width, int height, int plane) {
  if (format.family == FilterFormat::Family::Bgra) return {width * 4, height};
  const int bytes = format.BytesPerSample();
  if (plane == 0 || format.family == FilterFormat::Family::Rgb) return {width * bytes, height};
  // Divides by 2^shift rounding up: width 1921 with shift 1 gives (1921 + 1) >> 1 = 961.
  const auto rounded_up = [](int size, int shift) { return (size + (1 << shift) - 1) >> shift; };
  return {rounded_up(width, format.chroma_shift_x) * bytes,
          rounded_up(height, format.chroma_shift_y)};
}

}  // namespace media
