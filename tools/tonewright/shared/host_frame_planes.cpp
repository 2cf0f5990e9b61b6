#include "shared/host_frame_planes.h"

#include <array>

namespace tonewright {

namespace {

constexpr std::array<int, 3> kYuvSelectors = {PLANAR_Y, PLANAR_U, PLANAR_V};

}  // namespace

correction::FrameFormat HostFrameFormat(const VideoInfo& vi) {
  return {vi.IsRGB32() ? correction::ColourFamily::Bgra : correction::ColourFamily::Yuv};
}

correction::SourcePlane HostPlaneSize(const VideoInfo& vi, int plane) {
  const int divisor = plane == 0 ? 1 : 2;
  return {nullptr, 0, vi.width / divisor, vi.height / divisor};
}

correction::FramePlanes HostFramePlanes(const PVideoFrame& frame, const VideoInfo& vi) {
  correction::FramePlanes planes{HostFrameFormat(vi)};
  if (vi.IsRGB32()) {
    planes.planes[0] = {frame->GetReadPtr(), frame->GetPitch(), vi.width, vi.height};
    return planes;
  }
  for (int i = 0; i < 3; ++i) {
    planes.planes[i] = HostPlaneSize(vi, i);
    planes.planes[i].rows = frame->GetReadPtr(kYuvSelectors[i]);
    planes.planes[i].pitch = frame->GetPitch(kYuvSelectors[i]);
  }
  return planes;
}

}  // namespace tonewright
