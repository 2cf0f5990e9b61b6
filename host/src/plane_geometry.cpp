/*
 * Gives each plane's byte width and row count for a VideoInfo. YV12 and I420 get a full luma plane
 * and two chroma planes halved both ways, with rounding down. Every other format gets one plane of
 * width times bytes per pixel.
 */
#include "embedded_host/plane_geometry.h"

namespace embedded_host {
namespace {

int BytesPerPixel(const VideoInfo& vi) {
  if (vi.IsRGB32()) return 4;
  if (vi.IsRGB24()) return 3;
  if (vi.IsYUY2()) return 2;
  return 1;
}

}  // namespace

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
  geometry.row_size[0] = width * BytesPerPixel(vi);
  geometry.height[0] = height;
  return geometry;
}

}  // namespace embedded_host
