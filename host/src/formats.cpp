// Formats: the format tests as the linkage table serves them, and where the
// planes of each format lie. YV12 and I420 differ only in the memory order of
// the chroma planes, which plane selectors hide.
#include <cstdint>
#include <limits>

#include "avisynth.h"
#include "embedded_host/frames.h"

namespace {

bool Is(const VideoInfo& vi, unsigned format) {
  return static_cast<unsigned>(vi.pixel_type) == format;
}

}  // namespace

bool VideoInfo::HasVideoImpl() const {
  return width != 0;
}
bool VideoInfo::IsRGBImpl() const {
  return IsRGB24Impl() || IsRGB32Impl();
}
bool VideoInfo::IsRGB24Impl() const {
  return Is(*this, CS_BGR24);
}
bool VideoInfo::IsRGB32Impl() const {
  return Is(*this, CS_BGR32);
}
bool VideoInfo::IsYUVImpl() const {
  return IsYUY2Impl() || IsYV12Impl() || IsY8Impl();
}
bool VideoInfo::IsYUY2Impl() const {
  return Is(*this, CS_YUY2);
}
bool VideoInfo::IsYV12Impl() const {
  return Is(*this, CS_YV12) || Is(*this, CS_I420);
}
bool VideoInfo::IsY8Impl() const {
  return Is(*this, CS_Y8);
}
bool VideoInfo::IsPlanarImpl() const {
  return IsYV12Impl() || IsY8Impl();
}

namespace embedded_host {
namespace {

int BytesPerPixel(const VideoInfo& vi) {
  if (vi.IsRGB32()) return 4;
  if (vi.IsRGB24()) return 3;
  if (vi.IsYUY2()) return 2;
  return 1;
}

}  // namespace

int RowBytes(int64_t bytes) {
  if (bytes > std::numeric_limits<int>::max()) throw AvisynthError(kRowTooLong);
  return static_cast<int>(bytes);
}

PlaneGeometry GeometryOf(const VideoInfo& vi) {
  const int width = vi.width > 0 ? vi.width : 0;
  const int height = vi.height > 0 ? vi.height : 0;
  PlaneGeometry geometry;
  if (vi.IsYV12()) {
    geometry.plane_count = 3;
    geometry.row_size = {width, width / 2, width / 2};
    geometry.height = {height, height / 2, height / 2};
    return geometry;
  }
  geometry.plane_count = 1;
  geometry.row_size[0] = RowBytes(int64_t{width} * BytesPerPixel(vi));
  geometry.height[0] = height;
  return geometry;
}

}  // namespace embedded_host
