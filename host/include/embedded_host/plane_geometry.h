// Where the planes of a frame format lie: how many there are, their row sizes
// in bytes and their heights in rows.
#ifndef LEVELWISE_EMBEDDED_HOST_PLANE_GEOMETRY_H
#define LEVELWISE_EMBEDDED_HOST_PLANE_GEOMETRY_H

#include <array>

#include "avisynth.h"

namespace embedded_host {

struct PlaneGeometry {
  int plane_count = 0;
  std::array<int, 3> row_size{};
  std::array<int, 3> height{};
};

// Plane selectors in storage order: one plane for interleaved formats,
// Y, U, V for planar YUV.
inline constexpr std::array<int, 3> kPlaneSelectors = {PLANAR_Y, PLANAR_U, PLANAR_V};

PlaneGeometry GeometryOf(const VideoInfo& vi);

}  // namespace embedded_host

#endif
