/*
 * Copies frames between the stream's byte layout and host frames, in both directions. Rows
 * describes a plane as a start pointer and a signed pitch, so a negative pitch walks BGRA rows
 * bottom-up without an extra copy. FillHostFrame loads a stored stream frame into a host frame for
 * the filter. AppendStreamFrame writes the filter's output back in stream layout, taking the
 * chroma that an odd-sized frame has beyond the host planes from the original stored frame.
 * ClipInfo declares BGR32 for BGRA streams and YV12 for every other kind.
 */
#include "filter/frame_layout.h"

#include <cstring>

namespace tonewright {

using stream::StoredFrame;
using stream::StreamFormat;
using stream::StreamKind;

namespace {

// A run of rows in memory: where row 0 starts and the step to the next.
struct Rows {
  const uint8_t* start;
  ptrdiff_t pitch;
  // `y * pitch` is computed in ptrdiff_t, so a negative pitch steps backwards from `start`.
  const uint8_t* Row(int y) const { return start + y * pitch; }
};

struct Plane {
  int selector;
  size_t stream_offset;
};

// Stream planes lie back to back: Y at 0, U after the luma bytes, and V after one chroma plane
// more.
std::vector<Plane> Yv12Planes(const StreamFormat& format) {
  return {{PLANAR_Y, 0},
          {PLANAR_U, format.LumaBytes()},
          {PLANAR_V, format.LumaBytes() + format.ChromaBytes()}};
}

Rows StreamRows(const StoredFrame& stored, const StreamFormat& format, const Plane& plane) {
  const int width = plane.selector == PLANAR_Y ? format.size.width : format.ChromaWidth();
  // A stream row is exactly as many bytes as the plane is wide, with no padding, so the width
  // doubles as the pitch.
  return {stored.bytes.data() + plane.stream_offset, width};
}

Rows HostRows(const PVideoFrame& frame, int selector) {
  return {frame->GetReadPtr(selector), frame->GetPitch(selector)};
}

// Host row y of an RGB32 frame is stream row height - 1 - y.
Rows FlippedBgraRows(const StoredFrame& stored, const StreamFormat& format) {
  const ptrdiff_t row_bytes = static_cast<ptrdiff_t>(format.size.width) * 4;
  // Starts at the last stream row and steps back one row each time; a frame 3 pixels wide and 2
  // rows high starts at byte 12 with pitch -12.
  return {stored.bytes.data() + (format.size.height - 1) * row_bytes, -row_bytes};
}

void AppendRows(const Rows& rows, int row_bytes, int height, std::vector<uint8_t>& bytes) {
  for (int y = 0; y < height; ++y)
    bytes.insert(bytes.end(), rows.Row(y), rows.Row(y) + row_bytes);
}

void AppendBgra(const PVideoFrame& frame, const StreamFormat& format, std::vector<uint8_t>& bytes) {
  const int height = format.size.height;
  const Rows host = HostRows(frame, DEFAULT_PLANE);
  // Reads host rows from last to first, undoing the flip made by FillHostFrame.
  const Rows top_first = {host.Row(height - 1), -host.pitch};
  AppendRows(top_first, format.size.width * 4, height, bytes);
}

void AppendChroma(const Rows& host, const Rows& source, const StreamFormat& format,
                  std::vector<uint8_t>& bytes) {
  // Host chroma is the frame size halved and rounded down, so width 5 gives 2 host columns; when
  // ChromaWidth() is larger, each row's extra sample comes from `source`.
  const int host_width = format.size.width / 2;
  const int host_height = format.size.height / 2;
  for (int y = 0; y < host_height; ++y) {
    bytes.insert(bytes.end(), host.Row(y), host.Row(y) + host_width);
    if (format.ChromaWidth() > host_width) bytes.push_back(source.Row(y)[host_width]);
  }
  // For an odd height, the whole extra chroma row is copied from the source frame, since the host
  // frame has no such row.
  if (format.ChromaHeight() > host_height) {
    AppendRows({source.Row(host_height), source.pitch}, format.ChromaWidth(), 1, bytes);
  }
}

}  // namespace

VideoInfo ClipInfo(const StreamFormat& format, int frame_count) {
  VideoInfo vi{};
  vi.width = format.size.width;
  vi.height = format.size.height;
  vi.fps_numerator = format.rate.numerator;
  vi.fps_denominator = format.rate.denominator;
  vi.num_frames = frame_count;
  vi.pixel_type = format.kind == StreamKind::Bgra ? VideoInfo::CS_BGR32 : VideoInfo::CS_YV12;
  return vi;
}

void FillHostFrame(const StoredFrame& stored, const StreamFormat& format,
                   const PVideoFrame& frame) {
  if (format.kind == StreamKind::Bgra) {
    const Rows source = FlippedBgraRows(stored, format);
    BYTE* target = frame->GetWritePtr(DEFAULT_PLANE);
    const int pitch = frame->GetPitch(DEFAULT_PLANE);
    for (int y = 0; y < format.size.height; ++y)
      std::memcpy(target + y * pitch, source.Row(y), static_cast<size_t>(format.size.width) * 4);
    return;
  }
  for (const Plane& plane : Yv12Planes(format)) {
    const Rows source = StreamRows(stored, format, plane);
    BYTE* target = frame->GetWritePtr(plane.selector);
    const int pitch = frame->GetPitch(plane.selector);
    const int row_size = frame->GetRowSize(plane.selector);
    // A plane the host reports with no row bytes gets nothing copied.
    if (row_size == 0) continue;
    // Copies by the host plane's row size and height rather than the stream's, so the extra chroma
    // of an odd size never enters the host frame.
    for (int y = 0; y < frame->GetHeight(plane.selector); ++y)
      std::memcpy(target + y * pitch, source.Row(y), static_cast<size_t>(row_size));
  }
}

void AppendStreamFrame(const PVideoFrame& frame, const StoredFrame& source,
                       const StreamFormat& format, std::vector<uint8_t>& bytes) {
  if (format.kind == StreamKind::Bgra) {
    AppendBgra(frame, format, bytes);
    return;
  }
  // Luma always matches in size, so it is copied straight; the loop below handles only U and V,
  // which may need source samples.
  AppendRows(HostRows(frame, PLANAR_Y), format.size.width, format.size.height, bytes);
  for (const Plane& plane : Yv12Planes(format)) {
    if (plane.selector == PLANAR_Y) continue;
    AppendChroma(HostRows(frame, plane.selector), StreamRows(source, format, plane), format, bytes);
  }
}

}  // namespace tonewright
