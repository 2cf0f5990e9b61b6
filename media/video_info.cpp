#include "media/video_info.h"

#include <strings.h>

namespace media {

std::string VideoInfo::Tag(const std::string& key) const {
  for (const auto& [name, value] : tags) {
    if (strcasecmp(name.c_str(), key.c_str()) == 0) return value;
  }
  return "";
}

int PlaneCount(FilterFormat format) {
  return format == FilterFormat::Bgra ? 1 : 3;
}

PlaneShape ShapeOf(FilterFormat format, int width, int height, int plane) {
  if (format == FilterFormat::Bgra) return {width * 4, height};
  if (plane == 0) return {width, height};
  return {(width + 1) / 2, (height + 1) / 2};
}

}  // namespace media
