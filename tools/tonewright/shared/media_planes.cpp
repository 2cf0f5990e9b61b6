#include "shared/media_planes.h"

namespace tonewright {

namespace {

constexpr int kSelectors[] = {PLANAR_Y, PLANAR_U, PLANAR_V};

template <typename Plane, typename Byte>
std::vector<Plane> OverStreamLayout(Byte* bytes, const stream::StreamFormat& format) {
  if (format.kind == stream::StreamKind::Bgra) {
    return {{bytes, static_cast<ptrdiff_t>(format.size.width) * 4}};
  }
  const ptrdiff_t luma = static_cast<ptrdiff_t>(format.size.width) * format.size.height;
  const ptrdiff_t chroma = static_cast<ptrdiff_t>(format.ChromaWidth()) * format.ChromaHeight();
  return {{bytes, format.size.width},
          {bytes + luma, format.ChromaWidth()},
          {bytes + luma + chroma, format.ChromaWidth()}};
}

}  // namespace

bool HostHoldsWhole(const stream::StreamFormat& format) {
  return format.kind == stream::StreamKind::Bgra ||
         (format.size.width % 2 == 0 && format.size.height % 2 == 0);
}

std::vector<media::Plane> HostPlanes(const PVideoFrame& frame, const stream::StreamFormat& format) {
  if (format.kind == stream::StreamKind::Bgra) {
    const ptrdiff_t pitch = frame->GetPitch();
    return {{frame->GetWritePtr() + pitch * (format.size.height - 1), -pitch}};
  }
  std::vector<media::Plane> planes;
  for (const int selector : kSelectors)
    planes.push_back({frame->GetWritePtr(selector), frame->GetPitch(selector)});
  return planes;
}

std::vector<media::ConstPlane> HostConstPlanes(const PVideoFrame& frame,
                                               const stream::StreamFormat& format) {
  if (format.kind == stream::StreamKind::Bgra) {
    const ptrdiff_t pitch = frame->GetPitch();
    return {{frame->GetReadPtr() + pitch * (format.size.height - 1), -pitch}};
  }
  std::vector<media::ConstPlane> planes;
  for (const int selector : kSelectors)
    planes.push_back({frame->GetReadPtr(selector), frame->GetPitch(selector)});
  return planes;
}

std::vector<media::Plane> StreamLayoutPlanes(uint8_t* bytes, const stream::StreamFormat& format) {
  return OverStreamLayout<media::Plane>(bytes, format);
}

std::vector<media::ConstPlane> StreamLayoutConstPlanes(const uint8_t* bytes,
                                                       const stream::StreamFormat& format) {
  return OverStreamLayout<media::ConstPlane>(bytes, format);
}

}  // namespace tonewright
