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

}  // namespace

void CopyToPlanes(const AVFrame& frame, FilterFormat format, std::span<const Plane> planes) {
  CheckPlaneCount(planes.size(), format);
  for (int p = 0; p < PlaneCount(format); ++p) {
    const PlaneShape shape = ShapeOf(format, frame.width, frame.height, p);
    av_image_copy_plane(planes[p].data, static_cast<int>(planes[p].pitch), frame.data[p],
                        frame.linesize[p], shape.row_bytes, shape.rows);
  }
}

void CopyFromPlanes(std::span<const ConstPlane> planes, FilterFormat format, AVFrame& frame) {
  CheckPlaneCount(planes.size(), format);
  for (int p = 0; p < PlaneCount(format); ++p) {
    const PlaneShape shape = ShapeOf(format, frame.width, frame.height, p);
    av_image_copy_plane(frame.data[p], frame.linesize[p], planes[p].data,
                        static_cast<int>(planes[p].pitch), shape.row_bytes, shape.rows);
  }
}

}  // namespace media
