/*
 * Replays the correction for each request into buffers this object owns, then compares the
 * plug-in's returned frame with them row by row. The constructor sizes one packed buffer per plane
 * of the stream format and points written_planes_ at those buffers. Next runs CorrectFrame from
 * the source frame into them and checks each plane of the output. Calls follow the plug-in's
 * request order, one per request.
 */
#include "report/frame_replay.h"

#include <cstring>

#include "shared/host_frame_planes.h"

namespace tonewright {

namespace {

// Only the first row_bytes of each row are compared, so padding past the row in either pitch is
// ignored; the row count comes from the returned plane, and the first differing row ends the scan.
bool SameRows(const correction::SourcePlane& a, const correction::OutputPlane& b,
              ptrdiff_t row_bytes) {
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.rows + y * a.pitch, b.rows + y * b.pitch, static_cast<size_t>(row_bytes)) !=
        0) {
      return false;
    }
  }
  return true;
}

}  // namespace

FrameReplay::FrameReplay(const correction::FilterSettings& settings,
                         const stream::StreamFormat& format)
    : correction_(settings), format_(format) {
  const correction::FrameFormat frame_format = HostFrameFormat(format);
  // written_ holds three buffers, so the format's plane count must not exceed three.
  for (int i = 0; i < correction::PlaneCount(frame_format); ++i) {
    const correction::SourcePlane plane = HostPlaneSize(format, i);
    const ptrdiff_t row_bytes = correction::RowBytes(frame_format, plane.width);
    // Each buffer is packed with a pitch equal to row_bytes: a row_bytes of 640 and a height of
    // 480 gives a 307200-byte buffer.
    written_[i].resize(static_cast<size_t>(row_bytes) * static_cast<size_t>(plane.height));
    written_planes_.planes[i] = {written_[i].data(), row_bytes, plane.width, plane.height};
  }
}

FrameReplay::Request FrameReplay::Next(const PVideoFrame& source, const PVideoFrame& output) {
  const correction::FramePlanes source_planes = HostFramePlanes(source, format_);
  correction::PlainFrame frame{source_planes, &written_planes_};
  // output_matches starts true; once a plane differs, the && skips the comparisons of the planes
  // after it.
  Request request{correction::CorrectFrame(correction_, source_planes.format, frame), true};
  // The output frame is read with the same format_ as the source, and the plane count is taken
  // from the source's format.
  const correction::FramePlanes output_planes = HostFramePlanes(output, format_);
  for (int i = 0; i < correction::PlaneCount(source_planes.format); ++i) {
    const correction::SourcePlane& returned = output_planes.planes[i];
    request.output_matches = request.output_matches &&
                             SameRows(returned, written_planes_.planes[i],
                                      correction::RowBytes(source_planes.format, returned.width));
  }
  return request;
}

}  // namespace tonewright
