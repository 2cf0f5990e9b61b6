// Format tests as the linkage table serves them. YV12 and I420 differ only in
// the memory order of the chroma planes, which plane selectors hide.
#include "avisynth.h"

namespace {

bool Is(const VideoInfo& vi, unsigned format) {
  return static_cast<unsigned>(vi.pixel_type) == format;
}

}  // namespace

bool VideoInfo::HasVideoImpl() const {
  return width != 0;
}
bool VideoInfo::IsRGBImpl() const {
  return IsRGB24Impl() || IsRGB32Impl();
}
bool VideoInfo::IsRGB24Impl() const {
  return Is(*this, CS_BGR24);
}
bool VideoInfo::IsRGB32Impl() const {
  return Is(*this, CS_BGR32);
}
bool VideoInfo::IsYUVImpl() const {
  return IsYUY2Impl() || IsYV12Impl() || IsY8Impl();
}
bool VideoInfo::IsYUY2Impl() const {
  return Is(*this, CS_YUY2);
}
bool VideoInfo::IsYV12Impl() const {
  return Is(*this, CS_YV12) || Is(*this, CS_I420);
}
bool VideoInfo::IsY8Impl() const {
  return Is(*this, CS_Y8);
}
bool VideoInfo::IsPlanarImpl() const {
  return IsYV12Impl() || IsY8Impl();
}
