/*
 * Describes a host frame's planes for the correction code: HostFrameFormat names the colour family
 * and depth, HostPlaneSize turns HostGeometry's row bytes into samples, and the two plane builders
 * add each plane's pointer and pitch, read-only or writable.
 */
#include "shared/host_frame_planes.h"

#include "embedded_host/frames.h"
#include "shared/frame_layout.h"

namespace tonewright {

correction::FrameFormat HostFrameFormat(const stream::StreamFormat& format) {
  switch (format.kind) {
    case stream::StreamKind::Bgra:
      // BGRA is always reported as 8-bit, whatever format.bits holds.
      return {correction::ColourFamily::Bgra, 8};
    case stream::StreamKind::Rgb:
      return {correction::ColourFamily::Rgb, format.bits};
    case stream::StreamKind::Y4m:
      break;
  }
  return {format.chroma == stream::Chroma::Mono ? correction::ColourFamily::Gray
                                                : correction::ColourFamily::Yuv,
          format.bits};
}

correction::SourcePlane HostPlaneSize(const stream::StreamFormat& format, int plane) {
  const embedded_host::PlaneGeometry geometry = HostGeometry(format);
  // A BGRA pixel of 4 bytes counts as one sample, so a row_size of 2560 bytes gives a width of
  // 640; deeper samples divide by 2.
  const int bytes_per_sample = format.kind == stream::StreamKind::Bgra ? 4 : format.BytesPerSample();
  return {nullptr, 0, geometry.row_size[plane] / bytes_per_sample, geometry.height[plane]};
}

correction::FramePlanes HostFramePlanes(const PVideoFrame& frame,
                                        const stream::StreamFormat& format) {
  correction::FramePlanes planes{HostFrameFormat(format)};
  for (int i = 0; i < correction::PlaneCount(planes.format); ++i) {
    const int selector = embedded_host::kPlaneSelectors[i];
    planes.planes[i] = HostPlaneSize(format, i);
    planes.planes[i].rows = frame->GetReadPtr(selector);
    planes.planes[i].pitch = frame->GetPitch(selector);
  }
  return planes;
}

correction::OutputFramePlanes HostOutputPlanes(const PVideoFrame& frame,
                                               const stream::StreamFormat& format) {
  correction::OutputFramePlanes planes;
  // The plane count comes from the format, so grey fills only plane 0 and leaves the other entries
  // default-constructed.
  for (int i = 0; i < correction::PlaneCount(HostFrameFormat(format)); ++i) {
    const int selector = embedded_host::kPlaneSelectors[i];
    const correction::SourcePlane size = HostPlaneSize(format, i);
    planes.planes[i] = {frame->GetWritePtr(selector), frame->GetPitch(selector), size.width,
                        size.height};
  }
  return planes;
}

}  // namespace tonewright
