// Frame bytes between an AVFrame and the caller's planes, plane by plane in
// the filter's layouts (see ShapeOf): the one copy each side of the filter
// costs.
#ifndef LEVELWISE_MEDIA_PLANE_COPY_H
#define LEVELWISE_MEDIA_PLANE_COPY_H

#include <span>

#include "media/av_pointers.h"
#include "media/video_info.h"

namespace media {

// Throws std::invalid_argument when fewer planes are given than the format
// has.
void CopyToPlanes(const AVFrame& frame, FilterFormat format, std::span<const Plane> planes);
void CopyFromPlanes(std::span<const ConstPlane> planes, FilterFormat format, AVFrame& frame);

}  // namespace media

#endif
