#include "report/output_check.h"

#include <cstring>
#include <vector>

#include "correction/level_map.h"

namespace tonewright {

namespace {

enum class Samples { Bgra, Plane };

// One plane of the source in stream layout, as a host frame holds it: rows
// from `first_row` a `pitch` apart, `width` samples or pixels across.
struct SourcePlane {
  int selector;
  Samples samples;
  const uint8_t* first_row;
  ptrdiff_t pitch;
  int width;
  int height;
  const correction::ByteMap* map;  // none: copied unchanged
};

// The plane is written out by the same output kernels the plug-in uses, then
// compared row by row with the host frame.
bool PlaneMatches(const PVideoFrame& output, const SourcePlane& plane,
                  std::vector<uint8_t>& expected) {
  const ptrdiff_t row_bytes = ptrdiff_t{plane.width} * (plane.samples == Samples::Bgra ? 4 : 1);
  expected.assign(static_cast<size_t>(row_bytes) * static_cast<size_t>(plane.height), 0);
  if (!plane.map) {
    correction::CopyPlane(plane.first_row, plane.pitch, expected.data(), row_bytes, row_bytes,
                          plane.height);
  } else if (plane.samples == Samples::Bgra) {
    correction::MapRGB32(plane.first_row, plane.pitch, expected.data(), row_bytes, plane.width,
                         plane.height, *plane.map);
  } else {
    correction::MapPlane(plane.first_row, plane.pitch, expected.data(), row_bytes, plane.width,
                         plane.height, *plane.map);
  }
  const uint8_t* rows = output->GetReadPtr(plane.selector);
  const int pitch = output->GetPitch(plane.selector);
  for (int y = 0; y < plane.height; ++y) {
    if (std::memcmp(rows + ptrdiff_t{y} * pitch, expected.data() + y * row_bytes,
                    static_cast<size_t>(row_bytes)) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool OutputFollowsDecision(const PVideoFrame& output, const stream::StoredFrame& source,
                           const stream::StreamFormat& format,
                           const correction::CorrectionDecision& decision,
                           const correction::FilterSettings& settings) {
  const int width = format.size.width;
  const int height = format.size.height;
  const bool corrected = decision.apply_correction;
  const correction::ByteMap level_map = correction::BuildLevelMap(
      decision.black_point_used, decision.gain, settings.min, settings.max);
  const correction::ByteMap chroma_map = correction::BuildChromaMap(decision.gain);
  const uint8_t* bytes = source.bytes.data();
  std::vector<uint8_t> expected;
  if (format.kind == stream::StreamKind::Bgra) {
    // Host row y is stream row height - 1 - y.
    const ptrdiff_t row_bytes = ptrdiff_t{width} * 4;
    const SourcePlane bgra{
        DEFAULT_PLANE, Samples::Bgra, bytes + (height - 1) * row_bytes, -row_bytes,
        width,         height,        corrected ? &level_map : nullptr};
    return PlaneMatches(output, bgra, expected);
  }
  const uint8_t* u_rows = bytes + format.LumaBytes();
  const uint8_t* v_rows = u_rows + format.ChromaBytes();
  const correction::ByteMap* chroma = corrected ? &chroma_map : nullptr;
  const SourcePlane planes[] = {
      {PLANAR_Y, Samples::Plane, bytes, width, width, height, corrected ? &level_map : nullptr},
      {PLANAR_U, Samples::Plane, u_rows, format.ChromaWidth(), width / 2, height / 2, chroma},
      {PLANAR_V, Samples::Plane, v_rows, format.ChromaWidth(), width / 2, height / 2, chroma},
  };
  for (const SourcePlane& plane : planes) {
    if (!PlaneMatches(output, plane, expected)) return false;
  }
  return true;
}

}  // namespace tonewright
