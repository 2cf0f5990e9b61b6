// The planes of a core frame as the correction reads and writes them: plane
// i of the format (Y, U, V; Y; R, G, B) is the frame's plane i.
#include "correction/frame_planes.h"
#include "plugin/vapoursynth/levelwise_vs.h"

namespace plugin::vs {

correction::FramePlanes ReadPlanes(const correction::FrameFormat& format, const VSFrame* frame,
                                   const VSAPI* vsapi) {
  correction::FramePlanes planes{format};
  for (int plane = 0; plane < correction::PlaneCount(format); ++plane) {
    planes.planes[plane] = {vsapi->getReadPtr(frame, plane), vsapi->getStride(frame, plane),
                            vsapi->getFrameWidth(frame, plane),
                            vsapi->getFrameHeight(frame, plane)};
  }
  return planes;
}

correction::OutputFramePlanes WritePlanes(const correction::FrameFormat& format, VSFrame* frame,
                                          const VSAPI* vsapi) {
  correction::OutputFramePlanes planes;
  for (int plane = 0; plane < correction::PlaneCount(format); ++plane) {
    planes.planes[plane] = {vsapi->getWritePtr(frame, plane), vsapi->getStride(frame, plane),
                            vsapi->getFrameWidth(frame, plane),
                            vsapi->getFrameHeight(frame, plane)};
  }
  return planes;
}

}  // namespace plugin::vs
