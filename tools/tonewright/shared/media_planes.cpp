/*
 * Builds the media library's plane lists either over a host frame in place or over one frame's
 * bytes packed in stream layout, and converts between the stream's and the media library's format
 * descriptions. OverStreamLayout derives each plane's start and pitch from the packed sizes;
 * OverHostFrame takes each plane's pointer and pitch from the frame, flipping BGRA. HostHoldsWhole
 * decides where the host path is usable: only when rounding down the chroma loses no sample.
 */
#include "shared/media_planes.h"

#include "embedded_host/frames.h"
#include "shared/frame_layout.h"

namespace tonewright {

namespace {

template <typename Plane, typename Byte>
std::vector<Plane> OverStreamLayout(Byte* bytes, const stream::StreamFormat& format) {
  if (format.kind == stream::StreamKind::Bgra) {
    // BGRA in stream layout is one plane with no padding, 4 bytes per pixel.
    return {{bytes, static_cast<ptrdiff_t>(format.size.width) * 4}};
  }
  const ptrdiff_t sample = format.BytesPerSample();
  const ptrdiff_t luma = static_cast<ptrdiff_t>(format.LumaBytes());
  const ptrdiff_t luma_pitch = format.size.width * sample;
  if (format.kind == stream::StreamKind::Rgb) {
    // Planar RGB is three equal planes back to back, each LumaBytes long.
    return {{bytes, luma_pitch}, {bytes + luma, luma_pitch}, {bytes + 2 * luma, luma_pitch}};
  }
  if (format.chroma == stream::Chroma::Mono) return {{bytes, luma_pitch}};
  const ptrdiff_t chroma = static_cast<ptrdiff_t>(format.ChromaBytes());
  const ptrdiff_t chroma_pitch = format.ChromaWidth() * sample;
  // Chroma planes follow luma, each ChromaBytes long and packed at the stream's own chroma width
  // rather than the host's rounded-down one.
  return {{bytes, luma_pitch},
          {bytes + luma, chroma_pitch},
          {bytes + luma + chroma, chroma_pitch}};
}

// The host's RGB32 frames hold the bottom row first: their one plane is
// reached from the last row up.
template <typename Plane, typename Byte>
std::vector<Plane> OverHostFrame(Byte* (*row_zero)(const PVideoFrame&, int),
                                 const PVideoFrame& frame, const stream::StreamFormat& format) {
  if (format.kind == stream::StreamKind::Bgra) {
    const ptrdiff_t pitch = frame->GetPitch();
    // Example: with height 4 and pitch 2560 the plane starts at host row 3 and steps back 2560
    // bytes a row, so its row 0 is the image's top.
    return {{row_zero(frame, DEFAULT_PLANE) + pitch * (format.size.height - 1), -pitch}};
  }
  std::vector<Plane> planes;
  // One plane for grey, three for planar RGB and YUV.
  for (int i = 0; i < HostGeometry(format).plane_count; ++i) {
    const int selector = embedded_host::kPlaneSelectors[i];
    planes.push_back({row_zero(frame, selector), frame->GetPitch(selector)});
  }
  return planes;
}

uint8_t* WritableRows(const PVideoFrame& frame, int selector) {
  return frame->GetWritePtr(selector);
}

const uint8_t* ReadableRows(const PVideoFrame& frame, int selector) {
  return frame->GetReadPtr(selector);
}

}  // namespace

bool HostHoldsWhole(const stream::StreamFormat& format) {
  if (format.kind != stream::StreamKind::Y4m) return true;
  switch (format.chroma) {
    case stream::Chroma::C420:
      // At 1920 by 1080 the host frame holds every sample; at 1919 by 1080 the last chroma column
      // would not fit.
      return format.size.width % 2 == 0 && format.size.height % 2 == 0;
    case stream::Chroma::C422:
      return format.size.width % 2 == 0;
    case stream::Chroma::C444:
    case stream::Chroma::Mono:
      return true;
  }
  return true;
}

std::vector<media::Plane> HostPlanes(const PVideoFrame& frame, const stream::StreamFormat& format) {
  return OverHostFrame<media::Plane>(WritableRows, frame, format);
}

std::vector<media::ConstPlane> HostConstPlanes(const PVideoFrame& frame,
                                               const stream::StreamFormat& format) {
  return OverHostFrame<media::ConstPlane>(ReadableRows, frame, format);
}

std::vector<media::Plane> StreamLayoutPlanes(uint8_t* bytes, const stream::StreamFormat& format) {
  return OverStreamLayout<media::Plane>(bytes, format);
}

std::vector<media::ConstPlane> StreamLayoutConstPlanes(const uint8_t* bytes,
                                                       const stream::StreamFormat& format) {
  return OverStreamLayout<media::ConstPlane>(bytes, format);
}

// The formats a video file's frames reach the tool in, and the other way.
stream::StreamFormat StreamFormatOf(const media::FilterFormat& filter_format,
                                    const stream::FrameSize& size, const stream::Rate& rate) {
  using Family = media::FilterFormat::Family;
  // Starts as a YUV4MPEG2 format at the filter's depth; each family then sets kind or chroma, and
  // BGRA forces the depth to 8.
  stream::StreamFormat format{stream::StreamKind::Y4m, size, rate};
  format.bits = filter_format.bits;
  switch (filter_format.family) {
    case Family::Bgra:
      format.kind = stream::StreamKind::Bgra;
      format.bits = 8;
      break;
    case Family::Rgb:
      format.kind = stream::StreamKind::Rgb;
      break;
    case Family::Gray:
      format.chroma = stream::Chroma::Mono;
      break;
    case Family::Yuv:
      // A zero horizontal shift gives 4:4:4, a horizontal shift with no vertical one 4:2:2, and
      // any other pair 4:2:0.
      format.chroma = filter_format.chroma_shift_x == 0   ? stream::Chroma::C444
                      : filter_format.chroma_shift_y == 0 ? stream::Chroma::C422
                                                          : stream::Chroma::C420;
      break;
  }
  return format;
}

media::FilterFormat FilterFormatOf(const stream::StreamFormat& format) {
  using Family = media::FilterFormat::Family;
  switch (format.kind) {
    case stream::StreamKind::Bgra:
      return media::FilterFormat::Bgra;
    case stream::StreamKind::Rgb:
      return {Family::Rgb, 0, 0, format.bits};
    case stream::StreamKind::Y4m:
      break;
  }
  switch (format.chroma) {
    case stream::Chroma::Mono:
      return {Family::Gray, 0, 0, format.bits};
    case stream::Chroma::C444:
      return {Family::Yuv, 0, 0, format.bits};
    case stream::Chroma::C422:
      return {Family::Yuv, 1, 0, format.bits};
    case stream::Chroma::C420:
      break;
  }
  // 4:2:0 is a shift of 1 in both directions, which StreamFormatOf maps back to C420.
  return {Family::Yuv, 1, 1, format.bits};
}

}  // namespace tonewright
