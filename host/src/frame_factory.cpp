/*
 * Builds a frame for a VideoInfo. GeometryOf gives each plane's row size and height, and each row
 * is padded to the alignment plus extra pitch. The planes are packed one after another at aligned
 * offsets, and the whole buffer is then set to one fill byte.
 */
#include "embedded_host/frame_factory.h"

#include <cstring>

#include "embedded_host/plane_geometry.h"
#include "host_access.h"

namespace embedded_host {
namespace {

bool IsPowerOfTwo(int value) {
  return value > 0 && (value & (value - 1)) == 0;
}

ptrdiff_t RoundUp(ptrdiff_t value, ptrdiff_t align) {
  return (value + align - 1) / align * align;
}

}  // namespace

PVideoFrame MakeFrame(const VideoInfo& vi, const FrameLayout& layout, uint8_t fill) {
  // A zero, negative or non-power-of-two alignment falls back to FRAME_ALIGN, since RoundUp
  // divides by it and masks assume a power of two.
  const int align = IsPowerOfTwo(layout.align) ? layout.align : FRAME_ALIGN;
  const PlaneGeometry geometry = GeometryOf(vi);
  HostFrameAccess::Plane planes[3];
  ptrdiff_t size = 0;
  for (int i = 0; i < geometry.plane_count; ++i) {
    const ptrdiff_t stride = RoundUp(geometry.row_size[i], align) + layout.extra_pitch;
    const ptrdiff_t plane_bytes = stride * geometry.height[i];
    HostFrameAccess::Plane& plane = planes[i];
    plane.row_size = geometry.row_size[i];
    plane.height = geometry.height[i];
    plane.pitch = static_cast<int>(layout.bottom_up ? -stride : stride);
    // A bottom-up plane starts at its last row and walks up with a negative pitch. For example,
    // stride 64 and height 4 at size 0 give offset 192. An empty plane keeps offset `size`.
    plane.offset = layout.bottom_up && plane.height > 0 ? size + plane_bytes - stride : size;
    size = RoundUp(size + plane_bytes, align);
  }
  BYTE* buffer = HostFrameAccess::AllocateBuffer(static_cast<size_t>(size), align);
  std::memset(buffer, fill, static_cast<size_t>(size));
  return PVideoFrame(HostFrameAccess::Create(buffer, align, planes, geometry.plane_count));
}

}  // namespace embedded_host
