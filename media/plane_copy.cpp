/*
 * Moves pixel bytes between an AVFrame and the caller's planes, one av_image_copy_plane per plane.
 * ShapeOf gives the rows and bytes per row, and each side supplies its own pitch. Both directions
 * first check the plane count and then remap planar RGB order.
 */
#include "media/plane_copy.h"

#include <stdexcept>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace media {

namespace {

void CheckPlaneCount(size_t given, FilterFormat format) {
  if (given < static_cast<size_t>(PlaneCount(format)))
    throw std::invalid_argument("a frame needs one pointer per plane");
}

// FFmpeg's planar RGB holds G, B, R; the caller's planes are R, G, B.
int LibraryPlane(FilterFormat format, int plane) {
  if (format.family != FilterFormat::Family::Rgb) return plane;
  // Caller plane 0 (R) is library plane 2, plane 1 (G) is library plane 0, and plane 2 (B) is
  // library plane 1.
  constexpr int kGbrOfRgb[] = {2, 0, 1};
  return kGbrOfRgb[plane];
}

}  // namespace

void CopyToPlanes(const AVFrame& frame, FilterFormat format, std::span<const Plane> planes) {
  CheckPlaneCount(planes.size(), format);
  for (int p = 0; p < PlaneCount(format); ++p) {
    // The shape comes from the frame's own width and height, so the caller's planes must be sized
    // for that frame.
    const PlaneShape shape = ShapeOf(format, frame.width, frame.height, p);
    const int from = LibraryPlane(format, p);
    av_image_copy_plane(planes[p].data, static_cast<int>(planes[p].pitch), frame.data[from],
                        frame.linesize[from], shape.row_bytes, shape.rows);
  }
}

void CopyFromPlanes(std::span<const ConstPlane> planes, FilterFormat format, AVFrame& frame) {
  CheckPlaneCount(planes.size(), format);
  for (int p = 0; p < PlaneCount(format); ++p) {
    const PlaneShape shape = ShapeOf(format, frame.width, frame.height, p);
    const int to = LibraryPlane(format, p);
    av_image_copy_plane(frame.data[to], frame.linesize[to], planes[p].data,
                        static_cast<int>(planes[p].pitch), shape.row_bytes, shape.rows);
  }
}

}  // namespace media
